#include "form/UParticipantes.h"

#include "common/AnexoParticipante.h"
#include "common/UTCrypto.h"
#include "form/Validacion.h"
#include "framework/UFSolicitud.h"
#include "subforms/ReglasFrame.h"
#include "framework/CheckBoxEx.h"
#include "framework/FocoCampo.h"
#include "framework/PBEditEx.h"
#include "framework/UPaginas.h"
#include "framework/UServicios.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {
const QString kNovaEmpresa = QStringLiteral("<nova empresa>");
const QString kValidada = QStringLiteral("validada");
const QString kNoValidada = QStringLiteral("No validada");

// The participant list's columns.
using R = TColumnasDatos;
const int kNif = datos::empresaspp.Columna(&R::Nif);
const int kEmpresa = datos::empresaspp.Columna(&R::Empresa);
const int kEstado = datos::empresaspp.Columna(&R::Estado);

bool EsParticipante(const TXMLAnexoType& a) { return !a.Get_Id().contains(QLatin1String("pag")); }

using P = TCampoParticipante;
const QString kCampoValidada = QLatin1String(datos::Nombre(P::validada));

TCamposParticipante CamposDe(const TXMLAnexoType& a) { return TCamposParticipante(a.Get_Datos_anexo().Elemento()); }

// The frame's agency-code labels: they show the application's code, written by the form.
bool EsCodigoFrame(const QString& nombre) { return nombre.startsWith(QLatin1String("codTAVEK_S_")); }

bool TieneCampos(const TXMLAnexoType& a) { return a.Get_Datos_anexo().Get_Campos().Count() > 0; }

plat::MsgResult Preguntar(const QString& texto, QWidget* padre) {
    return plat::showMessage(plat::MsgKind::Information, plat::MsgButtons::YesNo, texto, {}, padre);
}

IListaErrores* Errores() {
    IVentanaPrincipal* p = FPrincipal();
    return p ? p->FErrores() : nullptr;
}
}  // namespace

TParticipantes::TParticipantes(TFSolicitud& form, IContextoFormulario& contexto)
    : QObject(&form), F(form), C(contexto), E(contexto.Compartido()) {}

TParticipantes::~TParticipantes() = default;

// ---- Construction -----------------------------------------------------------------------------

void TParticipantes::UnaBarraDeDesplazamiento() {
    // The participants' box scrolls up and down: the frame's own pages do not scroll that way inside
    // it, their page is as tall as its contents instead, so one scroll bar serves the page. Only the
    // page shown asks for its height, or every page would be as tall as the longest; and it asks
    // when it shows, not while the form is made and opened, long before its contents are laid out.
    TPaginas* paginas = FFrame->AdvPageControl2();
    auto ajustar = [paginas] {
        for (int i = 0; i < paginas->count(); ++i) {
            QWidget* pagina = paginas->widget(i);
            const bool vista = i == paginas->currentIndex() && pagina->isVisible();
            for (QScrollArea* a : pagina->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly)) {
                a->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                a->setMinimumHeight(vista && a->widget() ? a->widget()->sizeHint().height() : 0);
            }
        }
    };
    ajustar();
    connect(paginas, &TPaginas::currentChanged, this, ajustar);
    struct TAlMostrarse : QObject {
        std::function<void()> ajustar;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show) ajustar();
            return false;
        }
    };
    auto* filtro = new TAlMostrarse;
    filtro->setParent(paginas);
    filtro->ajustar = ajustar;
    for (int i = 0; i < paginas->count(); ++i) paginas->widget(i)->installEventFilter(filtro);
}

void TParticipantes::Construir(QWidget* abajo) {
    // The list is one of the form's tables (built with the page); the participants give it its
    // layout, its drawing and its commands.
    // The form's controls now, the frame's once it is built.
    FAsas.Resolver(C);
    FLista = Fempresaspp.Grid();
    FLista->SetColCount(3);
    FLista->SetCells(kNif, 0, QStringLiteral("NIF"));
    FLista->SetCells(kEmpresa, 0, QStringLiteral("NOM"));
    FLista->SetCells(kEstado, 0, QStringLiteral("ESTAT"));
    FLista->SetColWidths(0, 144);
    FLista->SetColWidths(1, 372);
    // Wide enough for "No validada" in the list's font.
    FLista->SetColWidths(2, 100);
    FLista->SetDefaultRowHeight(20);
    FLista->setShowGrid(false);
    FLista->SetRowSelect(true);
    FLista->setFont(QFont(QStringLiteral("Courier New"), 9));
    FLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FLista->SetOnDrawCell([this](QPainter& p, int c, int f, const QRect& r, bool sel) { PintarCelda(p, c, f, r, sel); });
    connect(FLista, &TStringAlignGrid::Click, this, &TParticipantes::empresasppClick);

    // The commands act on the participant shown: their shortcuts work only while the focus is in the
    // list or the frame, never from another page (Ctrl+S there is the user's "save", not a delete).
    QWidget* participantes = abajo;
    while (participantes && !participantes->isAncestorOf(FLista)) participantes = participantes->parentWidget();
    if (!participantes) participantes = &F;
    auto accion = [this, participantes](const QString& nombre, const QString& texto, const QString& pista, const char* atajo) {
        auto* a = new QAction(texto, &F);
        a->setObjectName(nombre);
        a->setToolTip(pista);
        a->setStatusTip(pista);
        a->setShortcut(QKeySequence(QString::fromLatin1(atajo)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        participantes->addAction(a);
        return a;
    };
    FNova = accion(QStringLiteral("Nova"), QStringLiteral("Nova empresa"), QStringLiteral("Nova empresa"), "Ctrl+N");
    FEliminar =
        accion(QStringLiteral("Eliminar"), QStringLiteral("Suprimeix empresa"), QStringLiteral("Suprimeix empresa"), "Ctrl+S");
    FValidar = accion(QStringLiteral("Validar"), QStringLiteral("Valida empresa"), QStringLiteral("Validar empresa"), "Ctrl+A");
    FGuardar = accion(QStringLiteral("Guardar"), QStringLiteral("Desa empresa"), QStringLiteral("Desa empresa"), "Ctrl+D");
    FZonaComandos = participantes;
    // A command ends with the focus where its shortcuts work again (see DevolverFoco).
    auto orden = [this](std::function<void()> ejecutar) {
        return [this, ejecutar] {
            const QPointer<QWidget> antes = QApplication::focusWidget();
            auto* texto = qobject_cast<QLineEdit*>(antes.data());
            const int cursor = texto ? texto->cursorPosition() : -1;
            ejecutar();
            DevolverFoco(antes, cursor);
        };
    };
    // The participants page brought to the front by its tab or by Ctrl+PgDn takes the keyboard into
    // its list, unless a control of it has it already: the commands' keys work at once.
    if (auto* paginas = qobject_cast<TPaginas*>(F.ControlPaginas()))
        connect(paginas, &TPaginas::currentChanged, this, [this, paginas] {
            QWidget* pagina = paginas->currentWidget();
            if (!pagina || !FZonaComandos || !pagina->isAncestorOf(FZonaComandos) || !FLista->isVisible()) return;
            QWidget* ahora = QApplication::focusWidget();
            if (ahora && (FZonaComandos->isAncestorOf(ahora) || (ahora != &F && !F.isAncestorOf(ahora)))) return;
            FLista->setFocus(Qt::OtherFocusReason);
        });
    connect(FNova, &QAction::triggered, this, orden([this] { NovaExecute(); }));
    connect(FEliminar, &QAction::triggered, this, orden([this] { EliminarExecute(); }));
    connect(FValidar, &QAction::triggered, this, orden([this] { ValidarExecute(); }));
    connect(FGuardar, &QAction::triggered, this, orden([this] { GuardarExecute(true); }));
    if (QToolBar* barra = C.BarraTabla(QStringLiteral("empresaspp"), TAmbitoTabla::Formulario))
        for (QAction* a : {FNova, FEliminar, FValidar, FGuardar}) barra->addAction(a);

    FFrame = new TFrame_empresas(abajo, false);
    C.AnyadirReglasFrame(FFrame->Reglas());
    FFrame->SetPropietario(this);
    auto* l = new QVBoxLayout(abajo);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(FFrame);
    F.RegistrarComponente(FFrame);
    UnaBarraDeDesplazamiento();

    // Every edit of the frame tells the form that the participant changed, but the status and the
    // code labels, which the form writes.
    for (QObject* o : FFrame->ComponentesFrame().Lista()) {
        auto* e = qobject_cast<TPBEditEx*>(o);
        if (!e || e->objectName() == kCampoValidada || EsCodigoFrame(e->objectName())) continue;
        connect(e, &TPBEditEx::OnCambioDatos, this, &TParticipantes::CambioParticipante);
    }
    FAsas.Resolver(C);
    FAsas.Exigir("TParticipantes");
}

void TParticipantes::PintarCelda(QPainter& p, int col, int fila, const QRect& r, bool seleccionada) {
    // Black lines between the cells: the cell is filled black, then inset by one pixel.
    p.fillRect(r, Qt::black);
    QRect dentro = r.adjusted(col == 0 ? 1 : 0, fila == 0 ? 1 : 0, -1, -1);
    QFont fuente = FLista->font();
    QColor fondo;
    int izquierda = 0;
    if (fila == 0) {
        fondo = FLista->palette().color(QPalette::Button);
        fuente = QFont(QStringLiteral("Tahoma"), fuente.pointSize());
        fuente.setBold(true);
        izquierda = 10;
    } else if (seleccionada) {
        fondo = QColor(0xD8, 0xD5, 0xF9);
        fuente.setBold(true);
    } else {
        fondo = fila % 2 == 0 ? QColor(0xFF, 0xFB, 0xF0) : QColor(Qt::white);
    }
    p.fillRect(dentro, fondo);
    p.setPen(Qt::black);
    p.setFont(fuente);
    p.drawText(dentro.adjusted(izquierda, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral(" ") + FLista->Cells(col, fila));
}

// ---- List and switching -----------------------------------------------------------------------

int TParticipantes::FilaNueva() const { return FLista->RowCount() - 1; }

bool TParticipantes::EnFilaNueva() const { return FLista->Row() == FilaNueva(); }

TXMLAnexoType TParticipantes::AnexoDe(int numero) const {
    const QString id = QString::number(numero);
    for (const QDomElement& e : E.Anexos.Items()) {
        const TXMLAnexoType a(e);
        if (a.Get_Id() == id) return a;
    }
    return TXMLAnexoType();
}

bool TParticipantes::NumerarParticipantes() {
    bool cambiado = false;
    int numero = 0;
    for (const QDomElement& e : E.Anexos.Items()) {
        const TXMLAnexoType a(e);
        if (!EsParticipante(a)) continue;
        const QString id = QString::number(++numero);
        if (a.Get_Id() == id) continue;
        a.Set_Id(id);
        cambiado = true;
    }
    return cambiado;
}

void TParticipantes::CargarListaParticipantes() {
    FLista->SetRowCount(2);
    int fila = 1;
    for (const QDomElement& e : E.Anexos.Items()) {
        const TXMLAnexoType a(e);
        if (!EsParticipante(a)) continue;
        static constexpr P kMostrados[] = {P::fitxemnif, P::fitxempnom, P::validada};
        QDomElement c[std::size(kMostrados)];
        CamposDe(a).Buscar(kMostrados, c);
        FLista->SetCells(kNif, fila, TCamposParticipante::Valor(c[0]));
        FLista->SetCells(kEmpresa, fila, TCamposParticipante::Valor(c[1]));
        FLista->SetCells(kEstado, fila,
                         c[2].isNull()                                             ? QString()
                         : TCamposParticipante::Valor(c[2]) == QLatin1String("NO") ? kNoValidada
                                                                                   : kValidada);
        ++fila;
        FLista->SetRowCount(fila + 1);
    }
    FLista->SetCells(kNif, fila, kNovaEmpresa);
    FLista->SetCells(kEmpresa, fila, kNovaEmpresa);
    FLista->SetCells(kEstado, fila, QString());
    const int actual = E.FilaParticipante == 0 ? 1 : E.FilaParticipante;
    FLista->SetRow(qBound(1, actual, FilaNueva()));
}

void TParticipantes::CopiarDatosProyecto(bool soloSiDifieren) {
    const std::pair<const TAsa<TPBEditEx>*, const TAsa<QWidget>*> copias[] = {
        {&Ffitxempproj, &Fsolproject}, {&Ffitxempdginiral, &Fdginiral}, {&Ffitxempdgfinral, &Fdgfinral}};
    for (const auto& [destino, origen] : copias) {
        if (!*destino) continue;
        const QString texto = origen->Texto();
        if (!soloSiDifieren || destino->Texto() != texto) destino->SetTexto(texto);
    }
    // Whichever participant is shown, its pages show the application's code (or none).
    const QString texto = FcodTAVEK_S_1.Texto();
    for (const auto& d : FCodigos)
        if (*d && d->Texto() != texto) d->SetTexto(texto);
}

void TParticipantes::empresasppClick() {
    E.FilaParticipante = FLista->Row();
    const int fila = E.FilaParticipante;
    if (EnFilaNueva()) {
        ComprobarCambiosParticipante();
        // A "Yes" stored the company shown as a participant in this row; the new company goes to the
        // new last row, so that it is never taken for that participant.
        if (!EnFilaNueva()) FLista->SetRow(FilaNueva());
        E.FilaParticipante = FLista->Row();
        E.AnexoActual = TXMLAnexoType();
        const QScopedValueRollback<bool> cargando(E.CargandoParticipante, true);
        LimpiarParticipante();
        if (FLista->RowCount() > 2) E.NuevaEmpresaSeleccionada = true;
        CopiarDatosProyecto(false);
        Ffitxempnum.SetTexto(QString::number(E.FilaParticipante));
        return;
    }
    TXMLAnexoType anexo = AnexoDe(fila);
    if (anexo.EsNulo()) {
        LimpiarParticipante();
        E.AnexoActual = TXMLAnexoType();
        return;
    }
    if (!TieneCampos(anexo)) {
        LimpiarParticipante();
        E.AnexoActual = anexo;
        return;
    }
    ComprobarCambiosParticipante();
    // A "No" to the change question puts back a copy of every annex: look the annex up again, so
    // that the participant shown is the one in the document.
    anexo = AnexoDe(fila);
    if (anexo.EsNulo()) {
        LimpiarParticipante();
        E.AnexoActual = TXMLAnexoType();
        return;
    }
    E.NuevaEmpresaSeleccionada = false;
    if (FGridCapital_par) C.LimpiarGrid(FGridCapital_par.Grid());
    CargarParticipante(anexo);
    {
        const QScopedValueRollback<bool> cargando(E.CargandoParticipante, true);
        CopiarDatosProyecto(true);
        FFrame->Reglas().DeshabilitarGruposPJ();
        FFrame->Reglas().HabilitarGruposPJ();
    }
    E.AnexoActual = anexo;
    RecordarMostrado(anexo);
}

QString TParticipantes::DigestoAnexo(const TXMLAnexoType& anexo) {
    // Compared only, never stored: over UTF-8, so that no character escapes the comparison.
    return DigestoDatos(anexo.Get_Datos_anexo());
}

TXMLDatos_anexoType TParticipantes::FrameEscrito(const TXMLAnexoType& anexo) const {
    QDomElement datos = anexo.Get_Datos_anexo().Elemento();
    const TXMLDatos_anexoType nuevo(datos.ownerDocument().createElement(datos.tagName()));
    FFrame->GuardarCampos(nuevo.Get_Campos(), false);
    FFrame->GuardarTablas(nuevo.Get_Tablas());
    // The code labels compare as the annex holds them: showing the application's code is no
    // change of the participant.
    if (CodigoMostrado()) {
        const TCamposParticipante guardados = CamposDe(anexo);
        for (const QDomElement& e : nuevo.Get_Campos().Items())
            if (TXMLCampoType c(e); EsCodigoFrame(c.Get_Nombre())) c.Set_Valor(guardados.Valor(c.Get_Nombre()));
    }
    return nuevo;
}

void TParticipantes::RecordarMostrado(const TXMLAnexoType& anexo) {
    // Showing a participant may put its stored values into the form the frame keeps (totals
    // computed again, the project's dates copied in, line breaks, choices and ticks read): what the
    // user left untouched is then the frame as it was shown, not the annex's text. When the frame
    // shows the annex node for node, the annex itself is that state.
    FMostrado = anexo.Elemento();
    FDigestoMostrado.clear();
    if (anexo.EsNulo() || FFrame->CoincideConAnexo(anexo.Get_Datos_anexo().Get_Campos(), anexo.Get_Datos_anexo().Get_Tablas()))
        return;
    FDigestoMostrado = DigestoDatos(FrameEscrito(anexo));
}

QString TParticipantes::DigestoDatos(const TXMLDatos_anexoType& d) {
    return TCrypto::HashSHA256Bytes((TextoXML(d.Get_Campos().Elemento()) + TextoXML(d.Get_Tablas().Elemento())).toUtf8());
}

void TParticipantes::ComprobarCambiosParticipante() {
    if (!E.AnexoActual.EsNulo()) {
        const TXMLAnexoType actual = E.AnexoActual;
        // A participant shown and left untouched is its annex node for node: nothing to serialise.
        if (FFrame->CoincideConAnexo(actual.Get_Datos_anexo().Get_Campos(), actual.Get_Datos_anexo().Get_Tablas())) return;
        // The frame is written into a copy beside the annex and compared with it: the annex itself
        // changes only when the changes are kept, so a "No" leaves every annex as it was.
        QDomElement datos = actual.Get_Datos_anexo().Elemento();
        const TXMLDatos_anexoType nuevo = FrameEscrito(actual);
        const QString digesto = DigestoDatos(nuevo);
        if (digesto == DigestoDatos(actual.Get_Datos_anexo())) return;
        // Nothing edited since the participant was shown: its annex stays as stored.
        if (FMostrado == actual.Elemento() && !FDigestoMostrado.isEmpty() && digesto == FDigestoMostrado) return;
        if (!E.PreguntarCambiosParticipante) {
            const TXMLDatos_anexoType viejo = actual.Get_Datos_anexo();
            datos.replaceChild(nuevo.Get_Campos().Elemento(), viejo.Get_Campos().Elemento());
            datos.replaceChild(nuevo.Get_Tablas().Elemento(), viejo.Get_Tablas().Elemento());
            FDigestoMostrado.clear();
            return;
        }
        const QString pregunta = QStringLiteral("Les dades de l'empresa ") + actual.Get_Id() +
                                 QStringLiteral(" han canviat. ¿Desitja guardar els canvis?");
        if (Preguntar(pregunta, &F) == plat::MsgResult::Yes) {
            GuardarExecute(true);
            return;
        }
        E.ParticipanteModificado = false;
        return;
    }
    if (FLista->RowCount() > 2 && E.NuevaEmpresaSeleccionada && E.ParticipanteModificado) {
        if (Preguntar(QStringLiteral("Ha emplenat dades d'una nova empresa. Desitja guardar els canvis?"), &F) ==
            plat::MsgResult::Yes)
            GuardarExecute(true);
        else E.ParticipanteModificado = false;
    }
}

bool TParticipantes::CodigoMostrado() const {
    for (const auto& e : FCodigos)
        if (!e->Texto().isEmpty()) return true;
    return false;
}

void TParticipantes::GuardarParticipante(const TXMLAnexoType& anexo) {
    if (Fvalidada && Fvalidada.Texto().isEmpty()) Fvalidada.SetTexto(QStringLiteral("NO"));
    const TXMLDatos_anexoType d = anexo.Get_Datos_anexo();
    FFrame->GuardarCampos(d.Get_Campos(), true);
    d.Get_Tablas().Clear();
    FFrame->GuardarTablas(d.Get_Tablas());
    E.ParticipanteModificado = false;
    // The annex now holds the frame as it is.
    FMostrado = anexo.Elemento();
    FDigestoMostrado.clear();
}

void TParticipantes::CargarParticipante(const TXMLAnexoType& anexo) {
    {
        const QScopedValueRollback<bool> cargando(E.CargandoParticipante, true);
        const QScopedValueRollback<bool> cargandoFrame(FFrame->Cargando, true);
        for (const auto& b : FDeclaraciones) b->SetMarcado(false);
        const TXMLDatos_anexoType d = anexo.Get_Datos_anexo();
        FFrame->CargarCampos(d.Get_Campos());
        FFrame->CargarTablas(d.Get_Tablas());
        FFrame->SetPaginaVisible(QStringLiteral("AdvTabSheet9"), Ffsol4.Marcado());
        FFrame->SetPaginaVisible(QStringLiteral("AdvTabSheet3"), Ffsol2.Marcado());
        Ffitxempnum.SetTexto(QString::number(FLista->Row()));
        FFrame->Reglas().AplicarTipoEmpresa();
        TotalesParticipante();
        ResumenActividades();
        C.Ejecutar(&IReglas::AlCargarParticipante);
    }
    E.ParticipanteModificado = false;
}

void TParticipantes::LimpiarParticipante() {
    {
        const QScopedValueRollback<bool> cargando(E.CargandoParticipante, true);
        {
            const QScopedValueRollback<bool> limpiando(FFrame->Limpiando, true);
            FFrame->LimpiarCampos();
        }
        for (const char* p : {"AdvTabSheet5", "AdvTabSheet3", "AdvTabSheet9", "AdvTabSheet10"})
            FFrame->SetPaginaVisible(QString::fromLatin1(p), false);
        for (const QString& n : FFrame->CamposTotales())
            if (TPBEditEx* e = FFrame->Edit(n)) e->setText(QStringLiteral("0,00"));
        FFrame->Reglas().DeshabilitarGruposPJ();
        CopiarDatosProyecto(false);
    }
    // A cleared frame holds nothing to store: a change before it must not reach the next save.
    E.ParticipanteModificado = false;
}

void TParticipantes::CambioParticipante() {
    if (E.CargandoParticipante) return;
    if (FLista->RowCount() <= 1) return;
    E.ParticipanteModificado = true;
    if (EnFilaNueva()) return;
    Fvalidada.SetTexto(QStringLiteral("NO"));
    FLista->SetCells(kEstado, FLista->Row(), kNoValidada);
}

void TParticipantes::ComprobarEstadoParticipantes() {
    // The status, then the declarations every participant answers: 14 or 15, and 16 or 17.
    static constexpr P kCampos[] = {P::validada, P::fsol14, P::fsol15, P::fsol16, P::fsol17};
    constexpr int kPreguntas = int(std::size(kCampos)) - 1;
    // Only answers of fields the frame has count.
    bool enFrame[kPreguntas];
    for (int i = 0; i < kPreguntas; ++i)
        enFrame[i] = qobject_cast<QWidget*>(FFrame->BuscarComponente(QLatin1String(datos::Nombre(kCampos[i + 1])))) != nullptr;
    // The list's rows are the participants only: other annexes take no row.
    int posicion = 0;
    for (const QDomElement& e : E.Anexos.Items()) {
        const TXMLAnexoType a(e);
        if (!EsParticipante(a)) continue;
        ++posicion;
        // One pass over the annex's fields.
        QDomElement c[std::size(kCampos)];
        CamposDe(a).Buscar(kCampos, c);
        bool respondida[kPreguntas];
        for (int i = 0; i < kPreguntas; ++i)
            respondida[i] = enFrame[i] && TCamposParticipante::Valor(c[i + 1]) == QLatin1String("S");
        const bool falta = (!respondida[0] && !respondida[1]) || (!respondida[2] && !respondida[3]);
        if (!falta) continue;
        if (posicion < FLista->RowCount() - 1) FLista->SetCells(kEstado, posicion, kNoValidada);
        TXMLCampoType validada(c[0]);
        if (validada.EsNulo()) {
            validada = a.Get_Datos_anexo().Get_Campos().Add();
            validada.Set_Nombre(kCampoValidada);
        }
        validada.Set_Valor(QStringLiteral("NO"));
        // The participant shown carries the status in its frame too.
        if (!E.AnexoActual.EsNulo() && E.AnexoActual.Elemento() == e) Fvalidada.SetTexto(QStringLiteral("NO"));
    }
}

bool TParticipantes::ParticipanteSeleccionadoValidado() const {
    return FLista && FLista->Cells(kEstado, FLista->Row()) == kValidada;
}

// ---- Commands ---------------------------------------------------------------------------------

void TParticipantes::DevolverFoco(QWidget* antes, int cursor) {
    // The save and validate commands send the focus to the pages so that the field left runs its
    // exit rule, and a cleared frame may close the field that had it: the focus would then lie
    // outside the list and the frame, where the participant shortcuts do not reach. It goes back to
    // the control that had it, as a message box gives it back (no second entry: no help window,
    // no rewriting of the amount), or to the list when that control is no longer there to take it.
    if (!FZonaComandos || !FZonaComandos->isVisible()) return;
    QWidget* ahora = QApplication::focusWidget();
    const bool antesEnZona = antes && FZonaComandos->isAncestorOf(antes);
    const bool antesUsable = antesEnZona && antes->isVisible() && antes->isEnabled() && antes->focusPolicy() != Qt::NoFocus;
    // A field that the command closed (a cleared frame) passed the focus on to whatever control
    // came next: the list is where the user goes on from.
    if (antesEnZona && !antesUsable && ahora != FLista) {
        FLista->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ahora && FZonaComandos->isAncestorOf(ahora)) return;
    // Focus outside the form (the error list the command showed) stays where it is.
    if (ahora && ahora != &F && !F.isAncestorOf(ahora)) return;
    if (antesUsable) {
        const TFocoCampo::Salida comoUnaCaja;
        antes->setFocus(Qt::OtherFocusReason);
        // The text as the user left it: the caret where it was, nothing selected.
        if (auto* texto = qobject_cast<QLineEdit*>(antes); texto && cursor >= 0) {
            texto->deselect();
            texto->setCursorPosition(qMin(cursor, int(texto->text().size())));
        }
        return;
    }
    FLista->setFocus(Qt::OtherFocusReason);
}

void TParticipantes::FocoAPaginas() {
    if (QWidget* p = F.ControlPaginas()) p->setFocus(Qt::OtherFocusReason);
}

void TParticipantes::GuardarExecute(bool conEmisor) {
    // A table keeps the keyboard through the save (a row editor's rows are saved as it closes): it has
    // no exit check for the move to the pages to run.
    const QPointer<TStringAlignGrid> tabla = qobject_cast<TStringAlignGrid*>(F.window()->focusWidget());
    FocoAPaginas();
    TXMLAnexoType destino;
    if (!E.AnexoActual.EsNulo()) destino = AnexoDe(E.AnexoActual.Get_Id().toInt());
    if (destino.EsNulo()) {
        destino = E.Anexos.Add();
        destino.Set_Id(QString::number(FLista->RowCount() - 1));
    }
    const TXMLDatos_anexoType d = destino.Get_Datos_anexo();
    d.Get_Campos().Clear();
    d.Get_Tablas().Clear();
    if (conEmisor && Fvalidada)
        Fvalidada.SetTexto(Fvalidada.Texto() == QStringLiteral("SÍ") ? QStringLiteral("SÍ") : QStringLiteral("NO"));
    E.NuevaEmpresaSeleccionada = false;
    GuardarParticipante(destino);
    E.AnexoActual = destino;
    CargarListaParticipantes();
    C.TotalesCategorias();
    C.TotalesAnyos();
    if (!E.Comparando) C.GuardarSolicitud();
    C.ResumenActividades();
    if (tabla && tabla->isVisible() && tabla->isEnabled()) tabla->setFocus(Qt::OtherFocusReason);
}

void TParticipantes::NovaExecute() {
    FLista->SetRow(FilaNueva());
    empresasppClick();
}

void TParticipantes::EliminarExecute() {
    const int fila = FLista->Row();
    if (fila < 1 || fila == FilaNueva()) {
        C.ResumenActividades();
        return;
    }
    if (!plat::confirmDeletion(QStringLiteral("Està segur que desitja eliminar la fitxa d'empresa seleccionada?"),
                               plat::MsgKind::Information, &F))
        return;
    if (FLista->RowCount() <= 2) return;
    for (int r = fila + 1; r < FLista->RowCount(); ++r)
        for (int c = 0; c < FLista->ColCount(); ++c) FLista->SetCells(c, r - 1, FLista->Cells(c, r));
    const QList<QDomElement> anexos = E.Anexos.Items();
    int borrado = -1;
    for (int i = 0; i < anexos.size(); ++i)
        if (TXMLAnexoType(anexos[i]).Get_Id() == QString::number(fila)) {
            borrado = i;
            break;
        }
    if (borrado >= 0) {
        E.Anexos.Remove(TXMLAnexoType(anexos[borrado]));
        for (int i = borrado + 1; i < anexos.size(); ++i) {
            const TXMLAnexoType a(anexos[i]);
            if (!EsParticipante(a)) continue;
            a.Set_Id(QString::number(a.Get_Id().toInt() - 1));
        }
    }
    FLista->SetRowCount(FLista->RowCount() - 1);
    E.AnexoActual = TXMLAnexoType();
    // The deleted participant's edits go with it.
    E.ParticipanteModificado = false;
    CargarListaParticipantes();
    empresasppClick();
    C.TotalesCategorias();
    C.TotalesAnyos();
    C.ResumenActividades();
}

void TParticipantes::ValidarExecute() {
    FocoAPaginas();
    IVentanaPrincipal* principal = FPrincipal();
    if (principal) principal->ErroresLimpiar();
    IListaErrores* errores = Errores();
    const QString solicitud = F.Nombre();
    auto anyadir = [&](const QString& mensaje, QWidget* control) {
        if (errores) errores->AnyadirError(solicitud, mensaje, control, -1);
    };
    for (QWidget* caja : FFrame->Cajas()) {
        VectorControles controles;
        F.ObtenerControles(caja, controles);
        F.ValidarObligados(controles);
    }
    const int seleccionada = FLista->Row();
    for (int r = 1; r < FLista->RowCount(); ++r)
        if (r != seleccionada && Ffitxemnif && FLista->Cells(kNif, r) == Ffitxemnif.Texto() &&
            FLista->Cells(kEstado, r) == kValidada) {
            anyadir(QStringLiteral("El camp \"NIF\" està repetit en la taula d'empreses."), Ffitxemnif.Widget());
            break;
        }
    if (Ffsol2.Marcado() && Fmem2_7.Filas() > 1 && Fmem2_7.Celda(1, &R::Expediente).isEmpty())
        anyadir(QStringLiteral("Error: Ha d'introduir almenys un ajut rebut/sol·licitat dins del quadre \"Full adjunt de la "
                               "declaració de les ajudes rebudes/sol·licitades per a les mateixes despeses\""),
                Fmem2_7.Widget());
    auto alguno = [](const TFamiliaAsas<TCheckBoxEx>& cajas) {
        return std::any_of(cajas.begin(), cajas.end(), [](const auto& b) { return b->Marcado(); });
    };
    if (Ffsol4.Marcado() && !alguno(Ffmesura))
        anyadir(QStringLiteral("Ha d'introduir almenys un mitjà adoptat dins del \"Full adjunt de la declaració dels mitjans "
                               "adoptats  per prevenir i detectar casos d'assetjament sexual i d'assetjament per raó de sexe "
                               "en el cas de disposar d'una plantilla igual o superior a 25 treballadors\""),
                Ffmesura[0].Widget());
    if (Ffsol41.Marcado() && !alguno(Ffrespsol))
        anyadir(
            QStringLiteral("Ha d'introduir almenys una declaració responsable dins del \"Full adjunt del qüestionari ane\""),
            Ffrespsol[0].Widget());
    FFrame->ValidarObligados(errores, solicitud);
    ComprobarImportesTablas(C, TAmbitoTabla::Frame, [&](const QString& mensaje, QWidget* control, int fila) {
        if (errores) errores->AnyadirError(solicitud, mensaje, control, fila);
    });

    ReglasPersonalParticipante();

    if (principal && principal->ErroresConFilas()) {
        principal->ErroresMostrar();
        Fvalidada.SetTexto(QStringLiteral("NO"));
        if (FLista->Cells(kEmpresa, FLista->Row()) != kNovaEmpresa) FLista->SetCells(kEstado, FLista->Row(), kNoValidada);
        principal->AjustarBarraEstado();
    } else {
        if (principal) principal->ErroresOcultar();
        Fvalidada.SetTexto(QStringLiteral("SÍ"));
        FLista->SetCells(kEstado, FLista->Row(), kValidada);
        GuardarExecute(false);
        plat::information(QStringLiteral("Les dades han estat validades amb éxit."), {}, &F);
    }
    C.TotalesCategorias();
    C.TotalesAnyos();
    C.ResumenActividades();
}

void TParticipantes::ReglasPersonalParticipante() {
    IListaErrores* errores = Errores();
    if (!errores) return;
    const QString solicitud = F.Nombre();
    ComprobarPersonal(
        Fperp, {{Fdpc2, FrolActivitatp, " de les despesses de personal propi per a les dades addicionals de la persona "}},
        [&](const QString& mensaje, QWidget* control, int fila) { errores->AnyadirError(solicitud, mensaje, control, fila); });
}

void TParticipantes::RecorrerParticipantes(const std::function<void()>& accion) {
    const bool eraNueva = EnFilaNueva();
    const int mostrada = FLista->Row();
    const QScopedValueRollback<bool> sinPreguntar(E.PreguntarCambiosParticipante, false);
    for (int r = 1; r < FilaNueva(); ++r) {
        if (FLista->Row() != r || E.FilaParticipante != r) {
            FLista->SetRow(r);
            empresasppClick();
        }
        if (E.AnexoActual.EsNulo()) continue;  // a row without an annex has nothing to store
        accion();
        GuardarParticipante(E.AnexoActual);
    }
    const int volver = eraNueva ? FilaNueva() : mostrada;
    if (FLista->Row() != volver || E.FilaParticipante != volver) {
        FLista->SetRow(volver);
        empresasppClick();
    }
}

// ---- The frame's owner ------------------------------------------------------------------------

void TParticipantes::LimpiarGrid(TStringAlignGrid* grid) { C.LimpiarGrid(grid); }

bool TParticipantes::CargandoParticipante() const { return E.CargandoParticipante; }

void TParticipantes::TotalesParticipante() { C.TotalesParticipante(); }

void TParticipantes::ResumenActividades() { C.ResumenActividades(); }
