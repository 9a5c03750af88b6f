#include "framework/UTablaControles.h"

#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UCampos.h"
#include "framework/UComponentes.h"
#include "framework/UDefinicionTabla.h"
#include "platform/TStringAlignGrid.h"

#include <QActionEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>
#include <stdexcept>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s ? s : ""); }
bool dado(const char* s) { return s && *s; }

// A caption that focuses its field when clicked, as the old forms' captions did.
class TEtiquetaCampo : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        QWidget* b = buddy();
        if (e->button() == Qt::LeftButton && b && b->isEnabled() && b->isVisible()) b->setFocus(Qt::MouseFocusReason);
        QLabel::mousePressEvent(e);
    }
};

// A grid's tool bar: shown only once it holds an action, so a table without commands shows none.
class TBarraTabla : public QToolBar {
public:
    explicit TBarraTabla(QWidget* parent) : QToolBar(parent) {
        setVisible(false);
        setIconSize(QSize(16, 16));
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }

protected:
    void actionEvent(QActionEvent* e) override {
        QToolBar::actionEvent(e);
        if (e->type() == QEvent::ActionAdded) setVisible(true);
        if (e->type() == QEvent::ActionRemoved && actions().isEmpty()) setVisible(false);
    }
};

// Keeps a caption shown or hidden with its field: the rules hide fields, not their captions.
class TSeguirVisibilidad : public QObject {
public:
    TSeguirVisibilidad(QWidget* campo, QWidget* etiqueta) : QObject(campo), FEtiqueta(etiqueta) {
        campo->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (FEtiqueta) {
            if (e->type() == QEvent::ShowToParent) FEtiqueta->setVisible(true);
            else if (e->type() == QEvent::HideToParent) FEtiqueta->setVisible(false);
        }
        return false;
    }

private:
    QPointer<QWidget> FEtiqueta;
};

constexpr int kAnchoCaptionMaximo = 340;
constexpr int kAnchoImporte = 130;
constexpr int kAnchoCampoMaximo = 720;

}  // namespace

bool EditSoloLectura(const TFilaControl& f) {
    if (f.Tipo != TTipoControl::Edit) return false;
    return f.Desbloqueo == TDesbloqueo::SoloLectura || f.Tag == kTagCalculado ||
           ((f.Banderas & bfSoloLectura) && f.Desbloqueo == TDesbloqueo::Editable);
}

bool EditBlancoDesdeCreacion(const TFilaControl& f) {
    return f.Tipo == TTipoControl::Edit && ((f.Banderas & bfSoloLectura) || (!f.Habilitado && EditSoloLectura(f)));
}

unsigned OpcionesDeFila(const TFilaControl& f) {
    unsigned o = ocNinguna;
    if (f.Banderas & bfNoGuardar) o |= ocNoGuardar;
    if (f.Banderas & bfSinBloqueo) o |= ocSinBloqueo;
    if (f.Banderas & bfBotonTabla) o |= ocBotonTabla;
    return o;
}

// ---- Generated rows -----------------------------------------------------------------------------

const char* TFilasGeneradas::Texto(const QString& s) {
    FTextos.push_back(s.toUtf8());
    return FTextos.back().constData();
}

// ---- Builder ------------------------------------------------------------------------------------

// What the builder keeps per scroll box between calls: where the next block goes.
struct TConstructorControles::TCaja {
    QWidget* Caja = nullptr;
    QVBoxLayout* Raiz = nullptr;
    QGridLayout* Bloque = nullptr;  // the grid of the current section (or of loose rows)
    QString Seccion;
    bool EnSeccion = false;
    int Fila = 0;                  // next row of Bloque
    QHBoxLayout* Linea = nullptr;  // the field column of the current line
    bool LineaExpande = false;
    QString GrupoLinea;  // the check-box group the line answers, if any
    QList<QGridLayout*> Bloques;
    QList<QLabel*> Captions;
    QList<QLabel*> CaptionsColumna;  // the captions of the caption column
    QList<QWidget*> Anchos;          // fields across both columns: they end where the field column does
};

TConstructorControles::TConstructorControles(TRegistrar registrar, TAmbito ambito)
    : FRegistrar(std::move(registrar)), FAmbito(ambito) {}

TConstructorControles::~TConstructorControles() = default;

TConstructorControles::TCaja& TConstructorControles::Estado(QWidget* caja) {
    for (auto& c : FCajas)
        if (c->Caja == caja) return *c;
    auto c = std::make_unique<TCaja>();
    c->Caja = caja;
    c->Raiz = new QVBoxLayout(caja);
    c->Raiz->setContentsMargins(12, 10, 12, 10);
    c->Raiz->setSpacing(10);
    c->Raiz->addStretch(1);
    FCajas.push_back(std::move(c));
    return *FCajas.back();
}

void TConstructorControles::Registrar(QObject* o, const TFilaControl& f) {
    FOrden.append(o);
    if (!o->objectName().isEmpty()) FPorNombre.insert(o->objectName(), o);
    FFilas.insert(o, &f);
    if (FRegistrar) FRegistrar(o, f);
}

namespace {

// Texts' widths by the text, for the font and resolution they were measured in. Every form made
// measures the same captions and fields again, and measuring text is the dear part; widgets live
// on the GUI thread only.
struct TAnchosTexto {
    QFont Fuente;
    int Puntos = 0;
    QHash<QString, int> Anchos;
    // The widths measured in another font or resolution are dropped.
    void Seguir(const QFont& fuente, int puntos) {
        if (Fuente == fuente && Puntos == puntos) return;
        Fuente = fuente;
        Puntos = puntos;
        Anchos.clear();
    }
    int Ancho(const QFontMetrics& medidas, const QString& texto) {
        auto visto = Anchos.constFind(texto);
        if (visto == Anchos.cend()) visto = Anchos.insert(texto, medidas.horizontalAdvance(texto));
        return *visto;
    }
};
// The captions' and the fields' own, since they come in turns in two fonts.
TAnchosTexto& AnchosCaptions() {
    static TAnchosTexto* const a = new TAnchosTexto;
    return *a;
}
TAnchosTexto& AnchosCampos() {
    static TAnchosTexto* const a = new TAnchosTexto;
    return *a;
}

// The titled box is drawn behind the grid's fields, so the fields stay children of the scroll box.
QGroupBox* MarcoDetras(QWidget* caja, const QString& titulo, QGridLayout* contenido, QVBoxLayout* raiz, int lugar) {
    auto* celda = new QGridLayout;
    auto* marco = new QGroupBox(titulo, caja);
    celda->addWidget(marco, 0, 0);
    contenido->setContentsMargins(14, marco->fontMetrics().height() + 14, 14, 12);
    celda->addLayout(contenido, 0, 0);
    raiz->insertLayout(lugar, celda);
    marco->lower();
    return marco;
}

}  // namespace

QGridLayout* TConstructorControles::MarcoDeTabla(QWidget* caja, const QString& titulo, QVBoxLayout* raiz, int lugar) {
    auto* tabla = new QGridLayout;
    tabla->setHorizontalSpacing(6);
    tabla->setVerticalSpacing(4);
    MarcoDetras(caja, titulo, tabla, raiz, lugar);
    return tabla;
}

QString TConstructorControles::TextoCaption(const TFilaControl& f) {
    QString t = u8(dado(f.Caption) ? f.Caption : f.NombreCampo);
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

// One call of Construir over one scroll box: the box's layout state, and the steps that lay out a
// row of each kind. The fields share their font (and window): its metrics are made once per call.
struct TConstructorControles::TPasada {
    TConstructorControles& C;
    QWidget* caja;
    TCaja& e;
    std::optional<QFontMetrics> medidasCampo;
    QFont fuenteCampo;

    void CerrarLinea();
    void Bloque(const TFilaControl& f);
    QLabel* Caption(const TFilaControl& f, QWidget* buddy);
    void NuevaLinea(const TFilaControl& f, QWidget* buddy, bool conCaption);
    void EnLinea(QWidget* w, bool expande, int stretch = 0);
    void Comun(QWidget* w, const TFilaControl& f);
    const QFontMetrics& MedidasDe(const QWidget* w);

    void Fila(const TFilaControl& f);
    void Edit(const TFilaControl& f, bool mismaLinea);
    void Memo(const TFilaControl& f);
    void Combo(const TFilaControl& f, bool mismaLinea);
    void Grupo(const TFilaControl& f);
    void Check(const TFilaControl& f, bool mismaLinea);
    void Grid(const TFilaControl& f);
    void Etiqueta(const TFilaControl& f, bool mismaLinea);
    void Boton(const TFilaControl& f, bool mismaLinea);
    void Imagen(const TFilaControl& f, bool mismaLinea);
    void Texto(const TFilaControl& f);
    void Desconocido(const TFilaControl& f);
    void IgualarCaptions();
};

void TConstructorControles::TPasada::CerrarLinea() {
    // What a line's fields leave over goes to its end, so fields stay left-aligned.
    if (e.Linea) e.Linea->addStretch(e.LineaExpande ? 0 : 1);
    e.Linea = nullptr;
    e.LineaExpande = false;
    e.GrupoLinea.clear();
}

// The block a row goes into: the box of its section, or a plain grid for rows without one.
void TConstructorControles::TPasada::Bloque(const TFilaControl& f) {
    if (C.FSoloCampos) return;
    // A row without a heading stays in the section of the row before.
    const QString seccion = dado(f.Seccion) ? u8(f.Seccion) : e.Seccion;
    if (e.Bloque && seccion == e.Seccion) return;
    CerrarLinea();
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    if (!seccion.isEmpty()) {
        QGroupBox* marco = MarcoDetras(caja, seccion, grid, e.Raiz, e.Raiz->count() - 1);
        marco->setObjectName(QStringLiteral("seccio_") + QString::number(e.Bloques.size()));
    } else {
        grid->setContentsMargins(2, 0, 2, 0);
        e.Raiz->insertLayout(e.Raiz->count() - 1, grid);
    }
    e.Bloque = grid;
    e.Seccion = seccion;
    e.Fila = 0;
    e.Bloques.append(grid);
}

QLabel* TConstructorControles::TPasada::Caption(const TFilaControl& f, QWidget* buddy) {
    auto* l = new TEtiquetaCampo(TextoCaption(f), caja);
    l->setObjectName(QStringLiteral("lb_") + u8(f.Nombre));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (buddy) {
        l->setBuddy(buddy);
        C.FCaptions.insert(buddy, l);
        new TSeguirVisibilidad(buddy, l);
        if (!f.Visible || (f.Banderas & bfOculto)) l->setVisible(false);
    }
    e.Captions.append(l);
    return l;
}

// A new line: caption (or nothing) in column 0, the field column's line in column 1.
void TConstructorControles::TPasada::NuevaLinea(const TFilaControl& f, QWidget* buddy, bool conCaption) {
    if (C.FSoloCampos) return;
    CerrarLinea();
    e.Linea = new QHBoxLayout;
    e.Linea->setSpacing(6);
    if (conCaption && !(f.Banderas & bfSinCaption)) {
        QLabel* l = Caption(f, buddy);
        if (f.Banderas & bfCaptionArriba) {
            e.Bloque->addWidget(l, e.Fila++, 0, 1, 2);
            e.Bloque->addLayout(e.Linea, e.Fila++, 0, 1, 2);
            return;
        }
        e.CaptionsColumna.append(l);
        e.Bloque->addWidget(l, e.Fila, 0);
        e.Bloque->addLayout(e.Linea, e.Fila++, 1);
    } else if (f.Banderas & bfSinCaption) {
        e.Bloque->addLayout(e.Linea, e.Fila++, 0, 1, 2);
    } else {
        e.Bloque->addLayout(e.Linea, e.Fila++, 1);
    }
}

void TConstructorControles::TPasada::EnLinea(QWidget* w, bool expande, int stretch) {
    if (C.FSoloCampos) return;
    e.Linea->addWidget(w, expande ? 1 : stretch);
    e.LineaExpande = e.LineaExpande || expande;
}

// What every field's row sets alike, and its registration.
void TConstructorControles::TPasada::Comun(QWidget* w, const TFilaControl& f) {
    w->setObjectName(u8(f.Nombre));
    w->setEnabled(f.Habilitado);
    if (!f.Visible || (f.Banderas & bfOculto)) w->setVisible(false);
    if (f.Ayuda) w->setProperty("Ayuda", f.Ayuda);
    TCampo* campo = EnvoltorioDe(w);
    campo->SetTag(f.Tag);
    if (TDatosCampo* d = campo->Datos()) {
        d->SetObligado(f.Obligado);
        d->SetNombreCampo(u8(dado(f.NombreCampo) ? f.NombreCampo : f.Caption));
    }
    C.Registrar(w, f);
}

const QFontMetrics& TConstructorControles::TPasada::MedidasDe(const QWidget* w) {
    if (!medidasCampo || w->font() != fuenteCampo) {
        fuenteCampo = w->font();
        medidasCampo.emplace(w->fontMetrics());
        AnchosCampos().Seguir(fuenteCampo, w->logicalDpiX());
    }
    return *medidasCampo;
}

void TConstructorControles::TPasada::Fila(const TFilaControl& f) {
    if (C.FSoloCampos && f.Tipo != TTipoControl::Edit && f.Tipo != TTipoControl::Memo && f.Tipo != TTipoControl::Combo)
        throw std::logic_error(std::string(f.Nombre) + ": only edits, memos and combos are built without layout");
    if ((f.Banderas & bfSoloFrame) && C.FAmbito != TAmbito::Frame) return;
    if ((f.Banderas & bfSoloFormulario) && C.FAmbito != TAmbito::Formulario) return;
    const bool mismaLinea = (f.Banderas & bfMismaLinea) && e.Linea;
    if (!mismaLinea) Bloque(f);

    switch (f.Tipo) {
    case TTipoControl::Edit: return Edit(f, mismaLinea);
    case TTipoControl::Memo: return Memo(f);
    case TTipoControl::Combo: return Combo(f, mismaLinea);
    case TTipoControl::Grupo: return Grupo(f);
    case TTipoControl::Check: return Check(f, mismaLinea);
    case TTipoControl::Grid: return Grid(f);
    case TTipoControl::Etiqueta: return Etiqueta(f, mismaLinea);
    case TTipoControl::Boton: return Boton(f, mismaLinea);
    case TTipoControl::Imagen: return Imagen(f, mismaLinea);
    case TTipoControl::Texto: return Texto(f);
    default: return Desconocido(f);
    }
}

void TConstructorControles::TPasada::Edit(const TFilaControl& f, bool mismaLinea) {
    auto* w = CrearControlDe<TPBEditEx>(f, caja);
    w->SetLongitudMaxima(f.LongitudMaxima);
    w->SetCaracteres(f.Caracteres);
    w->SetImporte(f.Banderas & bfImporte);
    bool expande = true;
    if (f.Ancho > 0) {
        if (f.Banderas & bfImporte) w->setAlignment(Qt::AlignRight);
        w->setFixedWidth(f.Ancho);
        expande = false;
    } else if (f.Banderas & bfImporte) {
        w->setAlignment(Qt::AlignRight);
        w->setMaximumWidth(kAnchoImporte);
        w->setMinimumWidth(kAnchoImporte);
        expande = false;
    } else if (f.LongitudMaxima > 0 && f.LongitudMaxima <= 40) {
        const QFontMetrics& medidas = MedidasDe(w);
        const int ancho = qMax(medidas.averageCharWidth() * (f.LongitudMaxima + 2) + 16, 60);
        w->setMaximumWidth(ancho);
        // In a narrow window it gives way only down to what its longest value of digits needs: a
        // date or a NIF cut short would show a wrong value.
        const int justo = AnchosCampos().Ancho(medidas, QString(f.LongitudMaxima, QLatin1Char('0'))) + 14;
        w->setMinimumWidth(qMin(ancho, justo));
        expande = false;
    } else {
        w->setMaximumWidth(kAnchoCampoMaximo);
    }
    if (f.Banderas & bfSoloLectura) w->setReadOnly(true);
    // An edit shown white is made white (CrearControl): one background painted, not two.
    if (f.Banderas & bfSoloConTexto) {
        // Without text it would be an empty box on the page: it takes no room until it has some.
        w->setVisible(false);
        QObject::connect(w, &QLineEdit::textChanged, w, [w](const QString& t) { w->setVisible(!t.isEmpty()); });
    }
    if (!mismaLinea) NuevaLinea(f, w, true);
    else if (dado(f.Caption) || dado(f.NombreCampo)) {
        // A second field on a line gets its caption inline.
        QLabel* l = Caption(f, w);
        l->setWordWrap(false);
        e.Linea->addWidget(l);
    }
    EnLinea(w, expande, expande ? 1 : 0);
    Comun(w, f);
}

void TConstructorControles::TPasada::Memo(const TFilaControl& f) {
    auto* w = CrearControlDe<TMemoEx>(f, caja);
    w->setFont(TPBEditEx::FuenteFormulario());
    const int lineas = f.Lineas > 0 ? f.Lineas : 4;
    w->setFixedHeight(lineas * MedidasDe(w).lineSpacing() + 12);
    if (f.Banderas & bfSoloLectura) w->setReadOnly(true);
    // As wide as the longest edits, so that memos and edits end at one line.
    w->setMaximumWidth(kAnchoCampoMaximo);
    NuevaLinea(f, w, true);
    if ((f.Banderas & (bfCaptionArriba | bfSinCaption)) && !C.FSoloCampos) e.Anchos.append(w);
    EnLinea(w, true);
    Comun(w, f);
}

void TConstructorControles::TPasada::Combo(const TFilaControl& f, bool mismaLinea) {
    auto* w = CrearControlDe<TComboBoxExt>(f, caja);
    w->setFont(TPBEditEx::FuenteFormulario());
    w->setMaximumWidth(kAnchoCampoMaximo);
    w->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    w->setMinimumContentsLength(12);
    if (dado(f.Elementos)) w->addItems(u8(f.Elementos).split(QLatin1Char('|')));
    w->setCurrentIndex(-1);
    if (!mismaLinea) NuevaLinea(f, w, true);
    EnLinea(w, true);
    Comun(w, f);
}

void TConstructorControles::TPasada::Grupo(const TFilaControl& f) {
    auto* g = CrearControlDe<TGrupoEx>(f, caja);
    g->setObjectName(u8(f.Nombre));
    g->SetNombre(u8(dado(f.NombreCampo) ? f.NombreCampo : f.Caption));
    g->SetObligado(f.Obligado);
    NuevaLinea(f, nullptr, true);
    e.GrupoLinea = u8(f.Nombre);
    C.Registrar(g, f);
}

void TConstructorControles::TPasada::Check(const TFilaControl& f, bool mismaLinea) {
    auto* w = CrearControlDe<TCheckBoxEx>(f, caja);
    w->setText(TextoCaption(f));
    const QString grupo = u8(f.Grupo);
    if (!grupo.isEmpty()) {
        auto* g = qobject_cast<TGrupoEx*>(C.Componente(grupo));
        if (!g) throw std::logic_error(("check box " + std::string(f.Nombre) + ": unknown group " + f.Grupo));
        w->SetGrupo(g);
    }
    // Boxes of the group whose question opened the line stay on that line, unless a box
    // asks for a line of its own (long answers read as a list under the question).
    const bool seguir = e.Linea && !(f.Banderas & bfLineaPropia) && ((!grupo.isEmpty() && grupo == e.GrupoLinea) || mismaLinea);
    if (!seguir) {
        NuevaLinea(f, nullptr, false);
        e.GrupoLinea = grupo;
    }
    EnLinea(w, false);
    Comun(w, f);
}

void TConstructorControles::TPasada::Grid(const TFilaControl& f) {
    CerrarLinea();
    QLabel* titulo = nullptr;
    if (dado(f.Caption) || dado(f.NombreCampo)) {
        titulo = Caption(f, nullptr);
        QFont fuente = titulo->font();
        fuente.setBold(true);
        titulo->setFont(fuente);
        // A table's caption after other rows of its box keeps clear of the row above.
        if (e.Fila > 0) titulo->setContentsMargins(0, 10, 0, 0);
        e.Bloque->addWidget(titulo, e.Fila++, 0, 1, 2);
    }
    if (!(f.Banderas & bfSinBarra)) {
        // The tool bar is made when a command first asks for it (BarraDe): most tables get
        // theirs from later rules, and a hidden bar per table is not free.
        auto* hueco = new QVBoxLayout;
        hueco->setContentsMargins(0, 0, 0, 0);
        e.Bloque->addLayout(hueco, e.Fila++, 0, 1, 2);
        C.FBarras.insert(u8(f.Nombre), TBarra{caja, hueco, nullptr});
    }
    auto* w = CrearControlDe<TStringAlignGrid>(f, caja);
    AsignarDefinicion(w, f.Tabla);
    const int columnas = f.Columnas > 0 ? f.Columnas : f.Tabla ? int(f.Tabla->Columnas.size()) : 0;
    if (columnas > 0) w->SetColCount(columnas);
    const int lineas = f.Lineas > 0 ? f.Lineas : 5;
    w->setMinimumHeight(w->DefaultRowHeight() * lineas + 30);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    e.Bloque->addWidget(w, e.Fila++, 0, 1, 2);
    if (titulo) {
        titulo->setBuddy(w);
        C.FCaptions.insert(w, titulo);
        new TSeguirVisibilidad(w, titulo);
        if (!f.Visible || (f.Banderas & bfOculto)) titulo->setVisible(false);
    }
    Comun(w, f);
    if (titulo && dado(f.NombreCaption)) {
        // A caption whose text the table's commands read (an editor's window title): it is
        // known by its own name, after its table in the registry.
        titulo->setObjectName(u8(f.NombreCaption));
        C.FOrden.append(titulo);
        C.FPorNombre.insert(titulo->objectName(), titulo);
        if (C.FRegistrar) C.FRegistrar(titulo, f);
    }
}

void TConstructorControles::TPasada::Etiqueta(const TFilaControl& f, bool mismaLinea) {
    auto* w = CrearControlDe<QLabel>(f, caja);
    w->setText(u8(f.Caption));
    w->setWordWrap(true);
    w->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!mismaLinea) {
        const bool conCaption = dado(f.NombreCampo);
        if (conCaption) {
            // The label shows Caption; its caption column shows NombreCampo.
            TFilaControl sinCaption = f;
            sinCaption.Caption = "";
            NuevaLinea(sinCaption, w, true);
        } else {
            NuevaLinea(f, nullptr, false);
        }
    }
    EnLinea(w, true);
    Comun(w, f);
}

void TConstructorControles::TPasada::Boton(const TFilaControl& f, bool mismaLinea) {
    auto* w = CrearControlDe<QPushButton>(f, caja);
    w->setText(u8(f.Caption));
    if (f.Ancho > 0) w->setFixedWidth(f.Ancho);
    if (f.Alto > 0) w->setFixedHeight(f.Alto);
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!mismaLinea) NuevaLinea(f, nullptr, false);
    EnLinea(w, false);
    Comun(w, f);
}

void TConstructorControles::TPasada::Imagen(const TFilaControl& f, bool mismaLinea) {
    auto* w = CrearControlDe<QLabel>(f, caja);
    if (f.Ancho > 0 && f.Alto > 0) w->setFixedSize(f.Ancho, f.Alto);
    w->setScaledContents(true);
    if (!mismaLinea) NuevaLinea(f, nullptr, false);
    EnLinea(w, false);
    Comun(w, f);
}

void TConstructorControles::TPasada::Texto(const TFilaControl& f) {
    CerrarLinea();
    auto* w = new QLabel(u8(f.Caption), caja);
    w->setWordWrap(true);
    if (dado(f.Nombre)) w->setObjectName(u8(f.Nombre));
    if (!f.Visible) w->setVisible(false);
    e.Bloque->addWidget(w, e.Fila++, 0, 1, 2);
}

// A row of a kind the builder does not know: a visible placeholder, never a crash.
void TConstructorControles::TPasada::Desconocido(const TFilaControl& f) {
    CerrarLinea();
    auto* w = new QLabel(QStringLiteral("[%1: tipus de control desconegut]").arg(u8(f.Nombre)), caja);
    w->setObjectName(u8(f.Nombre));
    w->setStyleSheet(QStringLiteral("color: #b00000; border: 1px dashed #b00000; padding: 2px;"));
    w->setProperty("Marcador", true);
    e.Bloque->addWidget(w, e.Fila++, 0, 1, 2);
    C.FMarcadores.append(w);
}

// One caption width for the whole page, so the fields of every section line up.
void TConstructorControles::TPasada::IgualarCaptions() {
    int ancho = 0;
    // Captions share their font (and window): its metrics are made once, not once per caption.
    std::optional<QFontMetrics> medidas;
    QFont fuenteMedidas;
    TAnchosTexto& vistos = AnchosCaptions();
    for (QLabel* l : e.CaptionsColumna) {
        // Measuring text is the dear part; once a caption reaches the limit no other one counts.
        if (ancho >= kAnchoCaptionMaximo) break;
        if (!medidas || l->font() != fuenteMedidas) {
            fuenteMedidas = l->font();
            medidas.emplace(l->fontMetrics());
            vistos.Seguir(fuenteMedidas, l->logicalDpiX());
        }
        ancho = qMax(ancho, qMin(vistos.Ancho(*medidas, l->text()) + 8, kAnchoCaptionMaximo));
    }
    for (QGridLayout* g : e.Bloques) g->setColumnMinimumWidth(0, ancho);
    for (QLabel* l : e.CaptionsColumna) l->setMaximumWidth(qMax(ancho, 40));
    for (QWidget* w : e.Anchos) w->setMaximumWidth(ancho + 10 + kAnchoCampoMaximo);
}

void TConstructorControles::Construir(QWidget* caja, std::span<const TFilaControl> filas) {
    TPasada p{*this, caja, Estado(caja), {}, {}};
    for (const TFilaControl& f : filas) p.Fila(f);
    p.CerrarLinea();
    if (!FSoloCampos) p.IgualarCaptions();
}

void TConstructorControles::ConstruirCampos(QWidget* caja, std::span<const TFilaControl> filas) {
    const QScopedValueRollback<bool> solo(FSoloCampos, true);
    Construir(caja, filas);
}

void TConstructorControles::Terminar() {
    for (const QPointer<QObject>& o : FOrden) {
        if (!o) continue;
        const TFilaControl* f = FFilas.value(o.data());
        if (!f) continue;
        if (dado(f->AbiertoSi) && !Control(u8(f->AbiertoSi)))
            throw std::logic_error(std::string(f->Nombre) + ": unknown AbiertoSi " + f->AbiertoSi);
        if (!dado(f->ObligadoSi) && !dado(f->CompoFoco)) continue;
        const std::unique_ptr<TCampo> campo = CrearCampo(o.data());
        if (dado(f->ObligadoSi)) {
            QWidget* otro = Control(u8(f->ObligadoSi));
            if (!otro) throw std::logic_error(std::string(f->Nombre) + ": unknown ObligadoSi " + f->ObligadoSi);
            if (campo) campo->SetObligadoSi(otro);
        }
        if (dado(f->CompoFoco)) {
            auto* boton = qobject_cast<QAbstractButton*>(Componente(u8(f->CompoFoco)));
            if (!boton) throw std::logic_error(std::string(f->Nombre) + ": unknown CompoFoco " + f->CompoFoco);
            if (campo) campo->SetFoco(boton);
        }
    }
}

QObject* TConstructorControles::Componente(const QString& nombre) const { return FPorNombre.value(nombre).data(); }

const TFilaControl* TConstructorControles::Fila(const QObject* componente) const { return FFilas.value(componente); }

QLabel* TConstructorControles::CaptionDe(const QWidget* control) const { return FCaptions.value(control).data(); }

QToolBar* TConstructorControles::BarraDe(const QString& grid) const {
    auto it = FBarras.find(grid);
    if (it == FBarras.end() || !it->Caja) return nullptr;
    if (!it->Barra) {
        auto* barra = new TBarraTabla(it->Caja);
        barra->setObjectName(QStringLiteral("tb_") + grid);
        it->Hueco->addWidget(barra);
        it->Barra = barra;
    }
    return it->Barra.data();
}

QList<QWidget*> TConstructorControles::Marcadores() const {
    QList<QWidget*> r;
    for (const auto& m : FMarcadores)
        if (m) r.append(m.data());
    return r;
}

QList<QObject*> TConstructorControles::Componentes() const {
    QList<QObject*> r;
    for (const auto& o : FOrden)
        if (o) r.append(o.data());
    return r;
}
