#include "shell/Tabla.h"

#include "common/FicheroDatos.h"
#include "common/UCarpetaSegura.h"
#include "common/UConstantes.h"
#include "framework/UFSolicitud.h"
#include "framework/UServicios.h"
#include "platform/UTabulacion.h"
#include "platform/EscrituraAtomica.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalForms.h"
#include "platform/ProgramFolder.h"
#include "shell/UFPedirnombre.h"
#include "shell/UIconos.h"
#include "shell/UNombreSolicitud.h"
#include "shell/UNsolicitud.h"
#include "shell/URenombre.h"
#include "shell/USelDir.h"
#include "submission/UEnvioDatos.h"

#include <QAction>
#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <future>
#include <system_error>

namespace {

const QString kNoPertany = QStringLiteral("Esta sol·licitud no pertany a este programa.");
const QString kVersioAnterior = QStringLiteral("Esta sol·licitud pertany a una versió anterior de l'aplicació");
const QString kOberta = QStringLiteral("No es pot eliminar una sol·licitud mentre estigui oberta.");

void fallo(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// The command's own text, then the reason of the failure when one was given.
QString conMotivo(const QString& texto, QString& motivo) {
    const QString t = motivo.isEmpty() ? texto : texto + QLatin1Char('\n') + motivo;
    motivo.clear();
    return t;
}

QString rutaCarpetaSolicitudes() { return QDir::cleanPath(QDir(constantes::RutaSolicitudes()).absolutePath()); }

// Writes bytes over a file atomically; the error names the system's reason.
void escribirBytes(const QString& ruta, const QByteArray& bytes) { EscribirFicheroAtomico(ruta, bytes); }

QByteArray leerBytes(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) fallo(QStringLiteral("No es pot llegir el fitxer \"%1\": %2").arg(ruta, f.errorString()));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        fallo(QStringLiteral("No es pot llegir el fitxer \"%1\": %2").arg(ruta, f.errorString()));
    return bytes;
}

// Copies a folder tree, leaving out symbolic links; files that exist at the target are replaced.
void copiarArbol(const QString& origen, const QString& destino) {
    std::error_code ec;
    std::filesystem::create_directories(QFile::encodeName(destino).toStdString(), ec);
    if (ec) fallo(QStringLiteral("No es pot crear la carpeta \"%1\": %2").arg(destino, QString::fromLocal8Bit(ec.message())));
    const QDir o(origen);
    for (const QFileInfo& fi : o.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // A link is not part of the application: copying it would read, or walk, whatever it points
        // to, which may lie outside the applications and belong to nobody who meant to share it.
        if (fi.isSymLink()) continue;
        const QString d = destino + QLatin1Char('/') + fi.fileName();
        if (fi.isDir()) {
            copiarArbol(fi.absoluteFilePath(), d);
        } else {
            escribirBytes(d, leerBytes(fi.absoluteFilePath()));
        }
    }
}

// A folder outside the program's own folders: replaced only through the system's trash.
void apartarAPapelera(const QString& ruta) {
    if (!QFileInfo::exists(ruta)) return;
    // The system's trash lies in the user's data folder, which a new account may not have yet; without
    // it the trash would be set up in the working folder and the user's folder moved there instead.
    const QString datosUsuario = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (datosUsuario.isEmpty() || !QDir().mkpath(datosUsuario) || !QFile::moveToTrash(ruta))
        fallo(QStringLiteral("No s'ha pogut moure a la paperera \"%1\".").arg(QDir::toNativeSeparators(ruta)));
}

bool mismaRuta(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// Stops a command before it changes anything of an application whose companion folder is unsafe.
void exigirCarpetaSegura(const QString& ruta) {
    if (!CarpetaSolicitudSegura(ruta)) throw ECarpetaInsegura(ruta);
}
void exigirCarpetaSeguraDe(const QString& nombre) { exigirCarpetaSegura(CarpetaSolicitud(nombre)); }

QList<TFSolicitud*> solicitudesAbiertas() {
    ISolicitudesAbiertas* abiertas = FPrincipal();
    return abiertas ? abiertas->Solicitudes() : QList<TFSolicitud*>{};
}

}  // namespace

QString FormatoFechaFichero(const QLocale& locale) {
    // The long time format without its time-zone field: a file's clock time is local, and the zone
    // name would not fit in the date column.
    const QString hora = locale.timeFormat(QLocale::LongFormat);
    QString sinZona;
    bool citado = false;
    for (qsizetype i = 0; i < hora.size(); ++i) {
        const QChar c = hora[i];
        if (c == QLatin1Char('\'')) citado = !citado;
        if (citado || c != QLatin1Char('t')) {
            sinZona += c;
            continue;
        }
        while (i + 1 < hora.size() && hora[i + 1] == QLatin1Char('t')) ++i;
        if (sinZona.endsWith(QLatin1Char('(')) && i + 1 < hora.size() && hora[i + 1] == QLatin1Char(')')) {
            sinZona.chop(1);
            ++i;
        }
    }
    return locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + sinZona.trimmed();
}

namespace {
// A data file's modification time; invalid when there is no such file.
QDateTime fechaFichero(const QString& ruta) {
    const QFileInfo fi(ruta);
    return fi.exists() ? fi.lastModified() : QDateTime();
}

QString textoFecha(const QDateTime& fecha) {
    if (!fecha.isValid()) return QString();
    // Catalan whatever the machine's locale: the program speaks Catalan, and a machine without that
    // locale would otherwise show "19 Dec 2026 03:15:15".
    const QLocale catalan(QLocale::Catalan, QLocale::Spain);
    return catalan.toString(fecha, FormatoFechaFichero(catalan));
}
}  // namespace

QString TextoFechaFichero(const QString& ruta) { return textoFecha(fechaFichero(ruta)); }

TFSolicitud* SolicitudAbierta(const QString& nombre) {
    for (TFSolicitud* f : solicitudesAbiertas())
        if (f && f->Nombre() == nombre) return f;
    return nullptr;
}

namespace {
int codigoCabecera(const QDomDocument& doc, bool aceptarFechaAnterior);
}  // namespace

int AbrirSolicitudComprobada(const QString& nombre, TFSolicitud** formOut) {
    if (formOut) *formOut = nullptr;
    TFSolicitud* form = nullptr;
    try {
        // Only the header: the open that follows reads and checks the whole file.
        const QString ruta = RutaFicheroSolicitud(nombre);
        const int r = codigoCabecera(LeerCabeceraCifrada(ruta), true);
        if (r == -1) {
            plat::information(kNoPertany);
            return r;
        }
        if (r == 1) {
            plat::information(kVersioAnterior);
            return r;
        }
        // The file is read, deciphered, parsed and digested while the form is made: the two take
        // about as long, and the reading touches no widget.
        std::future<TLecturaSolicitud> lectura;
        try {
            lectura = std::async(std::launch::async, LeerFicheroConHashes, ruta);
        } catch (const std::system_error&) {
            // No thread to spare: the open reads the file itself.
        }
        form = CrearFormularioSolicitud(nullptr);
        if (lectura.valid()) form->AnticiparLectura(nombre, std::move(lectura));
        form->AbrirSolicitud(nombre);
        if (ISolicitudesAbiertas* abiertas = FPrincipal()) abiertas->MostrarSolicitud(form);
        if (formOut) *formOut = form;
        return 0;
    } catch (const std::exception&) {
        delete form;
        plat::information(
            QStringLiteral("No s'ha pogut obrir el fitxer. Comprovi que el fitxer existeix i té permisos d'accés."));
        return -2;
    }
}

// ---- Panel --------------------------------------------------------------------------------------

TUPanel::TUPanel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("UPanel"));
    setWindowTitle(QStringLiteral("Sol·licituds"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto accion = [this](const QString& nombre, const QString& texto, const QString& pista, TIcono icono,
                         void (TUPanel::*h)()) {
        auto* a = new QAction(IconoAccion(icono), texto, this);
        a->setObjectName(nombre);
        a->setToolTip(pista);
        connect(a, &QAction::triggered, this, h);
        return a;
    };
    Nova = accion(QStringLiteral("Nova"), QStringLiteral("Nova"), QStringLiteral("Nova"), TIcono::Nueva, &TUPanel::NovaExecute);
    Obrir = accion(QStringLiteral("Obrir"), QStringLiteral("Obrir"), QStringLiteral("Obrir"), TIcono::Panel,
                   &TUPanel::ObrirExecute);
    Eliminar = accion(QStringLiteral("Eliminar"), QStringLiteral("Suprimir"), QStringLiteral("Suprimir"), TIcono::Cortar,
                      &TUPanel::EliminarExecute);
    Importar = accion(QStringLiteral("Importar"), QStringLiteral("&Importar"), QStringLiteral("Importar"), TIcono::Pegar,
                      &TUPanel::ImportarExecute);
    Exportar = accion(QStringLiteral("Exportar"), QStringLiteral("&Exportar"), QStringLiteral("Exportar"), TIcono::Copiar,
                      &TUPanel::ExportarExecute);
    Salir =
        accion(QStringLiteral("Salir"), QStringLiteral("Surt"), QStringLiteral("Surt"), TIcono::Salir, &TUPanel::SalirExecute);
    Duplicar = accion(QStringLiteral("Duplicar"), QStringLiteral("Duplica"), QStringLiteral("Duplica una sol·licitud"),
                      TIcono::Copiar, &TUPanel::DuplicarExecute);
    Renombrar = accion(QStringLiteral("Renombrar"), QStringLiteral("Renombra"), QStringLiteral("Renombra una sol·licitud"),
                       TIcono::Editar, &TUPanel::RenombrarExecute);

    auto barra = [this](const QString& nombre, std::initializer_list<QAction*> acciones) {
        auto* b = new QToolBar(this);
        b->setObjectName(nombre);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(24, 24));
        for (QAction* a : acciones) b->addAction(a);
        // A tool bar keeps its buttons out of the Tab order; the panel's commands are reached by Tab too.
        tabulacion::BotonesEnTabulacion(b);
        return b;
    };
    // Panels aligned edge to edge, as the list's two columns need the whole width beside Panel2.
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    auto* toolBar1 = new QWidget(this);
    toolBar1->setObjectName(QStringLiteral("ToolBar1"));
    toolBar1->setStyleSheet(QStringLiteral("#ToolBar1, #ToolBar1 QToolBar { background: #FEF4CD; border: none; }"));
    toolBar1->setAttribute(Qt::WA_StyledBackground);
    auto* filaBarras = new QHBoxLayout(toolBar1);
    filaBarras->setContentsMargins(0, 0, 0, 0);
    auto divisor = [toolBar1] {
        auto* d = new QFrame(toolBar1);
        d->setFrameShape(QFrame::VLine);
        d->setFrameShadow(QFrame::Sunken);
        return d;
    };
    filaBarras->addWidget(barra(QStringLiteral("MArchivo1"), {Nova, Obrir, Eliminar}));
    filaBarras->addWidget(divisor());
    filaBarras->addWidget(barra(QStringLiteral("MArchivo2"), {Importar, Exportar}));
    filaBarras->addWidget(divisor());
    filaBarras->addStretch();
    filaBarras->addWidget(barra(QStringLiteral("MSalir"), {Salir}));
    lay->addWidget(toolBar1);

    auto* medio = new QHBoxLayout;
    medio->setSpacing(0);
    cuadro = new QTreeWidget(this);
    cuadro->setObjectName(QStringLiteral("cuadro"));
    cuadro->setColumnCount(2);
    cuadro->setHeaderLabels({QStringLiteral("Sol·licituds"), QStringLiteral("Data modificació")});
    cuadro->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    cuadro->setRootIsDecorated(false);
    cuadro->setSelectionMode(QAbstractItemView::SingleSelection);
    cuadro->setSelectionBehavior(QAbstractItemView::SelectRows);
    cuadro->setSortingEnabled(false);
    cuadro->setUniformRowHeights(true);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(10);
    cuadro->setFont(tahoma);
    cuadro->viewport()->setCursor(Qt::PointingHandCursor);
    cuadro->setStyleSheet(
        QStringLiteral("QTreeWidget { background: #FEF4CD; } "
                       "QTreeWidget::item { border-right: 1px solid #C8C8C8; border-bottom: 1px solid #C8C8C8; } "
                       // With the item rule above the style paints no selection of its own;
                       // the chosen row must stay visible while another window is active.
                       "QTreeWidget::item:selected:active { background: palette(highlight); "
                       "color: palette(highlighted-text); } "
                       "QTreeWidget::item:selected:!active { background: #D4D0C8; color: black; }"));
    cuadro->setColumnWidth(0, 265);
    // The date column is at least as wide as the dates it shows in this font and locale.
    int anchoFecha = 135;
    for (int mes = 1; mes <= 12; ++mes)
        anchoFecha = std::max(
            anchoFecha,
            cuadro->fontMetrics().horizontalAdvance(textoFecha(QDateTime(QDate(2018, mes, 28), QTime(23, 58, 58)))) + 14);
    cuadro->setColumnWidth(1, anchoFecha);
    cuadro->header()->setSectionsClickable(true);
    cuadro->header()->setSortIndicatorShown(true);
    cuadro->header()->setSortIndicator(0, Qt::AscendingOrder);
    medio->addWidget(cuadro, 1);

    auto* panel2 = new QVBoxLayout;
    auto* grupo = new QGroupBox(QStringLiteral("Nº Sol·licituds"), this);
    auto* lg = new QHBoxLayout(grupo);
    lg->addWidget(new QLabel(QStringLiteral("Totals:"), grupo));
    Ltotales = new QLabel(QStringLiteral("0"), grupo);
    Ltotales->setObjectName(QStringLiteral("Ltotales"));
    Ltotales->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lg->addWidget(Ltotales, 1);
    panel2->addWidget(grupo);
    panel2->addWidget(barra(QStringLiteral("Mduplica"), {Renombrar}));
    panel2->addWidget(barra(QStringLiteral("Mduplica2"), {Duplicar}));
    panel2->addStretch();
    auto* panel2w = new QWidget(this);
    panel2w->setObjectName(QStringLiteral("Panel2"));
    panel2w->setLayout(panel2);
    // 111 pixels, or as much wider as Renombra and Duplica need in this system's fonts: a tool bar
    // too narrow for its button hides it behind its overflow arrow, out of sight and of the Tab order.
    const int anchoPanel2 = std::max(111, panel2->sizeHint().width());
    panel2w->setFixedWidth(anchoPanel2);
    medio->addWidget(panel2w);
    lay->addLayout(medio, 1);

    auto* panel3 = new QGroupBox(QStringLiteral("Ajuda"), this);
    panel3->setObjectName(QStringLiteral("Panel3"));
    panel3->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    auto* l3 = new QVBoxLayout(panel3);
    l3->setContentsMargins(4, 2, 4, 4);
    ayuda = new QTextBrowser(panel3);
    ayuda->setObjectName(QStringLiteral("ayuda"));
    ayuda->setStyleSheet(QStringLiteral("font-weight: normal;"));
    l3->addWidget(ayuda);
    lay->addWidget(panel3);

    connect(cuadro, &QTreeWidget::itemDoubleClicked, this, [this] { cuadroDblClick(); });
    cuadro->installEventFilter(this);
    connect(cuadro->header(), &QHeaderView::sectionClicked, this, &TUPanel::cuadroColumnClick);
    // 515 wide, or as much wider as the date column and Panel2 had to grow, and never so narrow that
    // a tool bar hides a command behind its overflow arrow.
    resize(std::max(515 + anchoFecha - 135 + anchoPanel2 - 111, sizeHint().width()), 406);
    FormCreate();
    // 112 pixels, and room for the six lines of help in the fonts this system has.
    panel3->setFixedHeight(
        std::max(112, 2 * QFontMetrics(panel3->font()).height() + 6 * QFontMetrics(ayuda->font()).lineSpacing() + 8));
}

void TUPanel::FormCreate() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    ayuda->setFont(f);
    ayuda->document()->setDocumentMargin(2);
    const QStringList parrafos = {
        QStringLiteral("Per tal d'omplir un imprès de sol·licitud, cal que efectueu els següents passos:"),
        QString(),
        QStringLiteral("1. Crear un imprès de sol·licitud prement la icona \"Nova\" i donant-li un nom que no ha de "
                       "contenir ni punts ni comes o d'altres"),
        QStringLiteral("2. Obrir l'imprès de sol·licitud fent doble clic sobre la sol·licitud creada o "
                       "seleccionar-la i prémer obrir"),
    };
    ayuda->setPlainText(parrafos.join(QLatin1Char('\n')));
}

void TUPanel::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    FormShow();
    if (!FElegir.isEmpty()) Elegir(FElegir);
}

bool TUPanel::focusNextPrevChild(bool siguiente) { return tabulacion::Pasar(this, siguiente); }

void TUPanel::Elegir(const QString& nombre) {
    for (int i = 0; i < cuadro->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = cuadro->topLevelItem(i);
        if (it->text(0) != nombre) continue;
        cuadro->clearSelection();
        cuadro->setCurrentItem(it);
        it->setSelected(true);
        cuadro->scrollToItem(it);
        cuadro->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void TUPanel::FormShow() {
    FAscendente = true;
    RefrescarLista();
}

QStringList TUPanel::BuscarFicheros(const QString& carpeta, const QString& mascara) {
    QStringList r;
    const QDir d(carpeta);
    // Sub-folders first, depth first; then the folder's own files. Linked folders are not entered:
    // one pointing back up would make the search endless.
    for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        r += BuscarFicheros(d.filePath(sub), mascara);
    // File names are compared as the file system compares them.
    for (const QString& f : d.entryList({mascara}, QDir::Files | QDir::CaseSensitive, QDir::Name)) r << d.filePath(f);
    return r;
}

QStringList TUPanel::QuitarRutaYExtension(const QStringList& rutas) {
    QStringList r;
    for (const QString& p : rutas) {
        const QString nombre = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
        r << nombre.left(nombre.size() - 4);
    }
    return r;
}

void BorrarTemporalesHuerfanos(const QString& carpeta, const QDateTime& ahora) {
    // A save writes the whole file beside it under the data file's name, a "." and six letters or
    // digits, then renames it over the file; a save that was killed leaves it there. One modified
    // within the last minute may still be another run's save in progress.
    static const QRegularExpression patron(
        QStringLiteral("^(.+)%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(constantes::ExtensionFichero())));
    const QDir dir(carpeta);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = patron.match(f.fileName());
        if (!m.hasMatch() || !NombreSolicitudValido(m.captured(1)) || f.isSymLink()) continue;
        if (f.lastModified().secsTo(ahora) < kEdadTemporalHuerfano) continue;
        QFile::remove(f.absoluteFilePath());
    }
}

void TUPanel::RefrescarLista() {
    BorrarTemporalesHuerfanos(constantes::RutaSolicitudes(), QDateTime::currentDateTime());
    cuadro->clear();
    QStringList nombres = QuitarRutaYExtension(
        BuscarFicheros(constantes::RutaSolicitudes(), QStringLiteral("*") + constantes::ExtensionFichero()));
    Ltotales->setText(QString::number(nombres.size()));
    // The list shows the names in alphabetical order (Catalan collation, whatever the machine's locale).
    QCollator col{QLocale(QLocale::Catalan, QLocale::Spain)};
    std::stable_sort(nombres.begin(), nombres.end(), [&](const QString& a, const QString& b) { return col.compare(a, b) < 0; });
    for (const QString& n : nombres) {
        const QDateTime fecha = NombreSolicitudValido(n) ? fechaFichero(RutaFicheroSolicitud(n)) : QDateTime();
        auto* item = new QTreeWidgetItem(cuadro, {n, textoFecha(fecha)});
        // The time itself travels with the row: the shown text need not carry the century or the seconds.
        item->setData(1, Qt::UserRole, fecha);
        item->setTextAlignment(1, Qt::AlignCenter);
    }
    FImagenOrden[0] = FImagenOrden[1] = -1;
    cuadroChange();
}

bool TUPanel::eventFilter(QObject* objeto, QEvent* evento) {
    // Reached by Tab with nothing chosen, the list chooses the row it marks as current, so that the
    // row the user sees marked is the one Enter opens and the commands act on.
    if (objeto == cuadro && evento->type() == QEvent::FocusIn && cuadro->selectedItems().isEmpty() &&
        cuadro->topLevelItemCount() > 0) {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason) {
            QTreeWidgetItem* actual = cuadro->currentItem() ? cuadro->currentItem() : cuadro->topLevelItem(0);
            actual->setSelected(true);
            cuadro->setCurrentItem(actual);
        }
    }
    if (objeto == cuadro && evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            Obrir->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TUPanel::cuadroChange() { cuadro->setColumnWidth(0, cuadro->topLevelItemCount() < 14 ? 265 : 247); }

int TUPanel::NumeroSeleccionados() const { return int(cuadro->selectedItems().size()); }

QStringList TUPanel::Seleccionados() const {
    QStringList r;
    for (int i = 0; i < cuadro->topLevelItemCount(); ++i)
        if (cuadro->topLevelItem(i)->isSelected()) r << cuadro->topLevelItem(i)->text(0);
    return r;
}

void TUPanel::cuadroColumnClick(int columna) {
    if (columna < 0 || columna > 1) return;
    const bool ascendente = FImagenOrden[columna] == -1 ? true : !FAscendente;
    FAscendente = ascendente;
    if (columna == 0) OrdenarPorNombre(ascendente);
    else OrdenarPorFecha(ascendente);
    FImagenOrden[columna] = ascendente ? 2 : 1;
    FImagenOrden[1 - columna] = -1;
    cuadro->header()->setSortIndicator(columna, ascendente ? Qt::AscendingOrder : Qt::DescendingOrder);
}

namespace {
struct FilaLista {
    QString nombre, fecha;
    QDateTime valorFecha;
    bool seleccionada;
};

// Bubble sort over adjacent pairs, item count - 1 passes; equal pairs stay.
template <class Mayor>
void ordenarBurbuja(QTreeWidget* cuadro, Mayor mayor, bool ascendente) {
    QList<FilaLista> filas;
    for (int i = 0; i < cuadro->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = cuadro->topLevelItem(i);
        filas.append({it->text(0), it->text(1), it->data(1, Qt::UserRole).toDateTime(), it->isSelected()});
    }
    const int n = int(filas.size());
    for (int pasada = 0; pasada < n - 1; ++pasada)
        for (int i = 0; i < n - 1; ++i) {
            const bool cambiar = ascendente ? mayor(filas[i], filas[i + 1]) : mayor(filas[i + 1], filas[i]);
            if (cambiar) filas.swapItemsAt(i, i + 1);
        }
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* it = cuadro->topLevelItem(i);
        it->setText(0, filas[i].nombre);
        it->setText(1, filas[i].fecha);
        it->setData(1, Qt::UserRole, filas[i].valorFecha);
        it->setSelected(filas[i].seleccionada);
    }
}
}  // namespace

void TUPanel::OrdenarPorNombre(bool ascendente) {
    // Character codes: upper case before lower case.
    ordenarBurbuja(
        cuadro, [](const FilaLista& a, const FilaLista& b) { return QString::compare(a.nombre, b.nombre) > 0; }, ascendente);
}

void TUPanel::OrdenarPorFecha(bool ascendente) {
    // A row without a date (no data file of its name) counts as the earliest.
    ordenarBurbuja(
        cuadro, [](const FilaLista& a, const FilaLista& b) { return a.valorFecha > b.valorFecha; }, ascendente);
}

namespace {
// 0, -1 or 1 for a data file's header; the second accepted date only for files of the applications folder.
int codigoCabecera(const QDomDocument& doc, bool aceptarFechaAnterior) {
    const TXMLCabeceraType c = GetSolicitud(doc).Get_Cabecera();
    const QString form = c.Get_Versionform(), proy = c.Get_Versionproy();
    if (form.isEmpty() || proy.isEmpty()) return -1;
    int r = 0;
    if (form != constantes::CodigoAplicacion()) r = -1;
    if (proy != constantes::FechaVersion() && !(aceptarFechaAnterior && proy == QLatin1String("06/02/2005"))) r = 1;
    return r;
}
}  // namespace

int TUPanel::ComprobarCabeceraFichero(const QString& ruta) { return codigoCabecera(LeerDocumentoCifrado(ruta), false); }

int TUPanel::ComprobarCabecera(const QString& nombre) { return codigoCabecera(LeerSolicitud(nombre), true); }

// ---- Commands -----------------------------------------------------------------------------------

void TUPanel::NovaExecute() {
    TNsolicitud dlg(this);
    const bool creada = plat::execModal(&dlg) == QDialog::Accepted;
    RefrescarLista();
    // The new application is the chosen one, in the list that has the keyboard: Enter opens it.
    if (creada) Elegir(dlg.Edit1->text());
}

void TUPanel::ObrirExecute() {
    int ultimo = 0;  // the last header check's answer; 0 also when none ran
    const QStringList sel = Seleccionados();
    for (const QString& nombre : sel) {
        if (SolicitudAbierta(nombre)) continue;
        ultimo = AbrirSolicitudComprobada(nombre);
        if (ultimo == -1 || ultimo == 1) RefrescarLista();
    }
    if (ultimo == 0) {
        if (solicitudesAbiertas().isEmpty())
            plat::information(QStringLiteral("Ha de seleccionar una sol·licitud per poder-la obrir."), {}, this);
        else accept();
    }
}

void TUPanel::cuadroDblClick() { Obrir->trigger(); }

void TUPanel::SalirExecute() { reject(); }

int TUPanel::EliminarFicheros() {
    int resultado = 1;
    for (const QString& nombre : Seleccionados()) {
        if (SolicitudAbierta(nombre)) {
            plat::information(kOberta, {}, this);
            return -1;
        }
        // Nothing of an application whose folder is unsafe is deleted, its data file neither.
        try {
            exigirCarpetaSeguraDe(nombre);
        } catch (const ECarpetaInsegura& e) {
            plat::error(QString::fromStdString(e.what()), {}, this);
            return -1;
        } catch (const std::exception&) {}
        bool borrado = false;
        try {
            borrado = QFile::remove(RutaFicheroSolicitud(nombre));
        } catch (const std::exception&) {
            borrado = false;
        }
        if (!borrado) resultado = 0;
        if (resultado == 1) {
            const QString carpeta = CarpetaSolicitud(nombre);
            if (QFileInfo(carpeta).isDir()) BorrarCarpeta(carpeta);
        }
    }
    RefrescarLista();
    return resultado;
}

void TUPanel::EliminarExecute() {
    if (NumeroSeleccionados() == 0) {
        plat::information(QStringLiteral("Ha de seleccionar almenys un document."), {}, this);
        return;
    }
    if (!plat::confirmDeletion(QStringLiteral("Està segur que vol eliminar les sol·licituds seleccionades?"),
                               plat::MsgKind::Question, this))
        return;
    if (EliminarFicheros() == 0)
        plat::information(QStringLiteral("Alguna de les sol·licituds no han estat esborrades. Comprovi que existeix el "
                                         "fitxer o té permisos d'accés."),
                          {}, this);
}

void TUPanel::RenombrarExecute() {
    const QStringList sel = Seleccionados();
    if (sel.isEmpty()) return;
    const QString anterior = sel.first();
    try {
        const int r = ComprobarCabecera(anterior);
        if (r == -1 || r == 1) {
            plat::information(r == -1 ? kNoPertany : kVersioAnterior, {}, this);
            RefrescarLista();
            return;
        }
        TFRenombre dlg(this);
        dlg.NombreAnterior = anterior;
        plat::execModal(&dlg);
        if (dlg.Aceptado) {
            const QString nuevo = dlg.nombre->text();
            const QString origen = RutaFicheroSolicitud(anterior), destino = RutaFicheroSolicitud(nuevo);
            if (QFileInfo::exists(destino)) fallo(QStringLiteral("Ja existeix \"%1\".").arg(destino));
            exigirCarpetaSeguraDe(anterior);
            exigirCarpetaSeguraDe(nuevo);
            // The folder first: when it cannot move, nothing has changed yet.
            RenombrarCarpeta(nuevo, anterior);
            // A rename in place: the data file is never without a name on disk.
            if (!QFile::rename(origen, destino)) {
                RenombrarCarpeta(anterior, nuevo);
                fallo(QStringLiteral("No es pot renombrar \"%1\".").arg(origen));
            }
            for (TFSolicitud* f : solicitudesAbiertas())
                if (f->Nombre() == anterior) {
                    f->SetNombre(nuevo);
                    f->setWindowTitle(QStringLiteral("Sol·licitud-") + nuevo);
                }
        }
        RefrescarLista();
    } catch (const ECarpetaInsegura& e) {
        plat::error(QString::fromStdString(e.what()), {}, this);
    } catch (const std::exception&) {
        plat::information(
            QStringLiteral("No s'ha pogut renombrar el fitxer. Comprovi que el fitxer existeix i té permisos d'accés."), {},
            this);
    }
}

void TUPanel::DuplicarExecute() {
    const QStringList sel = Seleccionados();
    if (sel.isEmpty()) return;
    const QString nombre = sel.first();
    try {
        const int r = ComprobarCabecera(nombre);
        if (r == -1 || r == 1) {
            plat::information(r == -1 ? kNoPertany : kVersioAnterior + QLatin1Char('.'), {}, this);
            RefrescarLista();
            return;
        }
        QString copia = QStringLiteral("Copia de ") + nombre;
        for (int n = 2; QFileInfo::exists(RutaFicheroSolicitud(copia)); ++n)
            copia = QStringLiteral("Copia (%1) de ").arg(n) + nombre;
        exigirCarpetaSeguraDe(nombre);
        exigirCarpetaSeguraDe(copia);
        // Made from the file as last saved: code and status cleared, a new digest, written at once
        // enciphered under the copy's name.
        QDomDocument doc = LeerSolicitud(nombre);
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        raiz.Get_Cabecera().Set_CodigoTAVEK(QString());
        raiz.Get_Cabecera().Set_Estado(QString());
        // A package the original sent without answer is the original's, never the copy's.
        SetPaquetesSinRespuesta(raiz.Get_Cabecera(), {});
        CalcularHash(raiz);
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(copia));
        CopiarCarpetaSolicitud(copia, nombre);
        RefrescarLista();
    } catch (const ECarpetaInsegura& e) {
        plat::error(QString::fromStdString(e.what()), {}, this);
    } catch (const std::exception& e) {
        QString motivo = QString::fromUtf8(e.what());
        plat::information(
            conMotivo(
                QStringLiteral("No s'ha pogut duplicar el fitxer. Comprovi que el fitxer existeix i té permisos d'accés."),
                motivo),
            {}, this);
    }
}

int TUPanel::ImportarFicheros() {
    try {
        const QStringList ficheros =
            plat::getOpenFileNames(this, QStringLiteral("Importar"), plat::programFolder(),
                                   QStringLiteral("Fitxers TAVEK (*") + constantes::ExtensionFichero() + QLatin1Char(')'));
        if (ficheros.isEmpty()) return 1;
        for (const QString& fichero : ficheros) {
            const QFileInfo fi(fichero);
            bool valido = fi.suffix().compare(QStringLiteral("tvk"), Qt::CaseInsensitive) == 0 && fi.isFile();
            if (valido) valido = ComprobarCabeceraFichero(fi.absoluteFilePath()) != -1;
            if (!valido) {
                plat::information(QStringLiteral("El fitxer no és un fitxer de dades de l'aplicació ZERIVA 2018."), {}, this);
                return 0;
            }
            // The target name: the file's, unless the user gives another; never an open application,
            // never an existing one without the question.
            QString destino = fi.completeBaseName();
            bool importar = true;
            for (;;) {
                bool pedir = false;
                if (!NombreSolicitudValido(destino)) {
                    plat::information(MensajeNombreNoValido(), {}, this);
                    pedir = true;
                } else if (SolicitudAbierta(destino)) {
                    plat::information(kOberta, {}, this);
                    pedir = true;
                } else if (QFileInfo::exists(RutaFicheroSolicitud(destino))) {
                    pedir = !plat::confirmDeletion(QStringLiteral("Ja hi ha una sol·licitud amb el nom '") + destino +
                                                       QStringLiteral("'. Desitja sobreescriure-la?"),
                                                   plat::MsgKind::Question, this);
                }
                if (!pedir) break;
                TForm4 dlg(this);
                if (plat::execModal(&dlg) != QDialog::Accepted) {
                    importar = false;
                    break;
                }
                destino = dlg.Edit1->text();
            }
            if (!importar) continue;
            exigirCarpetaSeguraDe(destino);
            const QString carpetaJunto = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName();
            // A companion folder that is a link would bring its target's files into the applications.
            if (QFileInfo(carpetaJunto).isSymLink()) throw ECarpetaInsegura(carpetaJunto);
            escribirBytes(RutaFicheroSolicitud(destino), leerBytes(fi.absoluteFilePath()));
            const QString companera = CarpetaSolicitud(destino);
            // A file chosen inside the applications folder brings its own folder: nothing to copy.
            if (QFileInfo(carpetaJunto).isDir() && !mismaRuta(carpetaJunto, companera)) CopiarCarpeta(companera, carpetaJunto);
        }
        RefrescarLista();
        return 1;
    } catch (const ECarpetaInsegura& e) {
        plat::error(QString::fromStdString(e.what()), {}, this);
        RefrescarLista();  // the files before it are in
        return -2;
    } catch (const std::exception& e) {
        FMotivo = QString::fromUtf8(e.what());
        return -1;
    }
}

void TUPanel::ImportarExecute() {
    FMotivo.clear();
    const int r = ImportarFicheros();
    if (r != 1 && r != -2)
        plat::information(conMotivo(QStringLiteral("Ha ocorregut un error important els documents."), FMotivo), {}, this);
}

int TUPanel::ExportarFicheros() {
    try {
        TSelDir dlg(this);
        plat::execModal(&dlg);
        if (!dlg.SelDirAceptado) return 1;
        const QString carpeta = QDir::cleanPath(QDir::fromNativeSeparators(dlg.Ruta->text()));
        for (const QString& n : Seleccionados()) {
            const QString origen = RutaFicheroSolicitud(n);
            const QString companera = CarpetaSolicitud(n);
            // A linked folder would carry files from outside the applications folder into the export.
            exigirCarpetaSegura(companera);
            const bool conCarpeta = QFileInfo(companera).isDir();
            const QString destino = carpeta + QLatin1Char('/') + n + QStringLiteral(".TVK");
            const QString destinoCarpeta = carpeta + QLatin1Char('/') + n;
            if (mismaRuta(destinoCarpeta, companera) || mismaRuta(destino, origen))
                fallo(QStringLiteral("No es pot exportar una sol·licitud sobre ella mateixa."));
            auto copiar = [&](const QString& fichero, const QString& carpetaDestino) {
                escribirBytes(fichero, leerBytes(origen));
                if (conCarpeta) {
                    apartarAPapelera(carpetaDestino);
                    copiarArbol(companera, carpetaDestino);
                }
            };
            // What would be replaced: the file and, when the application has a folder, a folder of
            // its name beside it. Nothing outside the program's folders is replaced unasked.
            QStringList existentes;
            if (QFileInfo::exists(destino)) existentes << QDir::toNativeSeparators(destino);
            if (conCarpeta && QFileInfo::exists(destinoCarpeta)) existentes << QDir::toNativeSeparators(destinoCarpeta);
            if (existentes.isEmpty()) {
                copiar(destino, destinoCarpeta);
                continue;
            }
            const QString pregunta =
                existentes.size() == 1
                    ? existentes.first() + QStringLiteral(" ja existeix. Desitja sobreescriure'l?")
                    : existentes.join(QStringLiteral(" i ")) + QStringLiteral(" ja existeixen. Desitja sobreescriure'ls?");
            if (plat::confirmDeletion(pregunta, plat::MsgKind::Question, this)) {
                copiar(destino, destinoCarpeta);
                continue;
            }
            const QString f = plat::getSaveFileName(this, QStringLiteral("Exportar"), carpeta,
                                                    QStringLiteral("Archivos VANTIR 2005 (*.qvx)"));
            if (f.isEmpty()) continue;
            const QFileInfo fi(f);
            const QString base = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName();
            if (mismaRuta(base, companera) || mismaRuta(base + QStringLiteral(".TVK"), origen))
                fallo(QStringLiteral("No es pot exportar una sol·licitud sobre ella mateixa."));
            escribirBytes(base + QStringLiteral(".TVK"), leerBytes(origen));
            if (conCarpeta) {
                if (QFileInfo::exists(base) &&
                    !plat::confirmDeletion(
                        QDir::toNativeSeparators(base) + QStringLiteral(" ja existeix. Desitja sobreescriure'l?"),
                        plat::MsgKind::Question, this))
                    continue;
                apartarAPapelera(base);
                copiarArbol(companera, base);
            }
        }
        return 1;
    } catch (const ECarpetaInsegura& e) {
        plat::error(QString::fromStdString(e.what()), {}, this);
        return -2;
    } catch (const std::exception& e) {
        FMotivo = QString::fromUtf8(e.what());
        return -1;
    }
}

void TUPanel::ExportarExecute() {
    if (NumeroSeleccionados() == 0) {
        plat::information(QStringLiteral("Ha de seleccionar almenys un document."), {}, this);
        return;
    }
    FMotivo.clear();
    const int r = ExportarFicheros();
    if (r != 1 && r != -2)
        plat::information(conMotivo(QStringLiteral("Ha ocorregut un error exportant els documents."), FMotivo), {}, this);
}

// ---- Folder operations --------------------------------------------------------------------------

bool TUPanel::BorrarCarpeta(const QString& ruta) {
    // Only a companion folder: a direct sub-folder of the applications folder.
    const QString limpia = QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
    if (QFileInfo(limpia).absolutePath() != rutaCarpetaSolicitudes() || limpia == rutaCarpetaSolicitudes()) return false;
    if (!NombreSolicitudValido(QFileInfo(limpia).fileName())) return false;
    if (!CarpetaSolicitudSegura(limpia)) return false;
    return QDir(limpia).removeRecursively();
}

void TUPanel::CopiarCarpeta(const QString& destino, const QString& origen) {
    if (!QFileInfo(origen).isDir()) return;
    exigirCarpetaSegura(destino);
    if (QFileInfo::exists(destino) && !BorrarCarpeta(destino))
        fallo(QStringLiteral("No es pot esborrar la carpeta \"%1\".").arg(destino));
    copiarArbol(origen, destino);
}

void TUPanel::CopiarCarpetaSolicitud(const QString& nuevo, const QString& origen) {
    CopiarCarpeta(CarpetaSolicitud(nuevo), CarpetaSolicitud(origen));
}

void TUPanel::RenombrarCarpeta(const QString& nuevo, const QString& anterior) {
    const QString a = CarpetaSolicitud(anterior), n = CarpetaSolicitud(nuevo);
    exigirCarpetaSegura(a);
    exigirCarpetaSegura(n);
    if (!QFileInfo(a).isDir()) return;
    if (!QDir().rename(a, n)) fallo(QStringLiteral("No es pot renombrar la carpeta \"%1\".").arg(a));
}

// ---- Main window commands -----------------------------------------------------------------------

void MostrarPanelSolicitudes() {
    TUPanel panel(VentanaPrincipal());
    plat::execModal(&panel);
}

void NuevaSolicitudYPanel() {
    TUPanel panel(VentanaPrincipal());
    int r;
    QString nombre;
    {
        TNsolicitud dlg(VentanaPrincipal());
        r = plat::execModal(&dlg);
        nombre = dlg.Edit1->text();
    }
    if (r != QDialog::Accepted) return;
    panel.ElegirAlMostrar(nombre);
    plat::execModal(&panel);
}
