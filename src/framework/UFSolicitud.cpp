#include "framework/UFSolicitud.h"

#include "common/UConstantes.h"
#include "common/UUtilidades.h"
#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/GrupoEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UComprobaciones.h"
#include "framework/UServicios.h"
#include "platform/MessageBoxes.h"
#include "platform/TStringAlignGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabWidget>
#include <stdexcept>
#include <utility>

// ---- Factory ------------------------------------------------------------------------------------

namespace {
std::function<TFSolicitud*(QWidget*)>& fabrica() {
    static std::function<TFSolicitud*(QWidget*)> f;
    return f;
}
}  // namespace

TFSolicitud* CrearFormularioSolicitud(QWidget* parent) {
    if (fabrica()) return fabrica()(parent);
    return new TFSolicitud(parent);
}

void SetFabricaFormulario(std::function<TFSolicitud*(QWidget*)> f) { fabrica() = std::move(f); }

QString MensajeCampoObligado(const QString& nombreCampo) {
    return QStringLiteral("El camp \"") + nombreCampo + QStringLiteral("\" no pot estar buit.");
}

QString MensajeValorNoValido(const QString& nombreCampo, const QString& id) {
    return QStringLiteral("El valor del camp \"") + nombreCampo + QStringLiteral("\" no és vàlid. ") + comprobar::Mensaje(id);
}

// ---- Form ---------------------------------------------------------------------------------------

TFSolicitud::TFSolicitud(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 450);
}

TFSolicitud::~TFSolicitud() = default;

void TFSolicitud::RegistrarComponente(QObject* componente, unsigned opciones) { FComponentes.Registrar(componente, opciones); }

void TFSolicitud::AnticiparLectura(const QString& nombre, std::future<TLecturaSolicitud> lectura) {
    FNombreAnticipado = nombre;
    FLecturaAnticipada = std::move(lectura);
}

bool TFSolicitud::AbrirSolicitud(const QString& nombre) {
    FNombre = nombre;
    setWindowTitle((FTipo == 0 ? QStringLiteral("Expediente: ") : QStringLiteral("Sol·licitud: ")) + nombre);
    // Deciphered in memory: no plain copy of the application ever lies in the applications folder.
    // A reading started for this name while the form was made is taken as it is (its errors too).
    TLecturaSolicitud lectura;
    if (FLecturaAnticipada.valid() && FNombreAnticipado == nombre) lectura = CompletarLectura(FLecturaAnticipada.get());
    else lectura = LeerSolicitudConHashes(nombre);
    FLecturaAnticipada = {};
    // The document held until now goes once the new one is loaded: freeing it reads every node it
    // has, and done first it would push the tree just read out of the caches the load reads it from.
    const QDomDocument anterior = std::exchange(FDocumento, lectura.Documento);
    FRaiz = GetSolicitud(FDocumento);
    FUltimoGuardado = {};
    FHash = lectura.Hash;
    FTextoComparacion = std::move(lectura.TextoComparacion);
    const TXMLDatosType datos = FRaiz.Get_Datos();
    CargarCampos(datos.Get_Campos());
    CargarTablas(datos.Get_Tablas());
    return true;
}

void TFSolicitud::CargarCampos(const TXMLCamposType& campos) { enlace::CargarCampos(FComponentes, campos); }

void TFSolicitud::CargarTablas(const TXMLTablasType& tablas) { enlace::CargarTablas(FComponentes, tablas); }

void TFSolicitud::GuardarCampos(const TXMLCamposType& campos, int) { enlace::GuardarCampos(FComponentes, campos); }

void TFSolicitud::GuardarTablas(const TXMLTablasType& tablas, int) { enlace::GuardarTablas(FComponentes, tablas); }

void TFSolicitud::GuardarEnDocumento() {
    const TXMLDatosType datos = FRaiz.Get_Datos();
    enlace::GuardarCampos(FComponentes, datos.Get_Campos(), FUltimoGuardado);
    enlace::GuardarTablas(FComponentes, datos.Get_Tablas(), FUltimoGuardado);
}

void TFSolicitud::GuardarSolicitud() {
    GuardarEnDocumento();
    RecalcularHash();
}

QString TFSolicitud::RecalcularHash() {
    FHash = CalcularHashes(FRaiz, &FTextoComparacion);
    if (FHash.isEmpty()) FTextoComparacion.clear();
    return FHash;
}

void TFSolicitud::EscribirFichero() { GuardarDocumentoCifrado(FDocumento, RutaFicheroSolicitud(FNombre)); }

void TFSolicitud::GuardarSolicitudEnFichero() {
    GuardarEnDocumento();
    // The digest, the unchanged check's text and the file's text come from one serialisation of
    // the document.
    QByteArray texto;
    FHash = CalcularHashes(FRaiz, &FTextoComparacion, &texto);
    if (FHash.isEmpty()) FTextoComparacion.clear();
    if (texto.isEmpty()) EscribirFichero();
    else EscribirFicheroCifrado(texto, RutaFicheroSolicitud(FNombre));
}

bool TFSolicitud::CoincideConUltimoGuardado(const TXMLSolicitudType& raiz) const {
    if (FTextoComparacion.isEmpty()) return false;
    return TextoComparacion(raiz) == FTextoComparacion;
}

bool TFSolicitud::SolicitudSinCambios() {
    try {
        FDocumentoComparacion = DocumentoVacio();
        FRaizComparacion = GetSolicitud(FDocumentoComparacion);
        const TXMLCabeceraType c = FRaizComparacion.Get_Cabecera();
        c.Set_Versionform(constantes::CodigoAplicacion());
        c.Set_Versionproy(constantes::FechaVersion());
        c.Set_Version(constantes::Version());
        c.Set_Hash(QString());
        c.Set_Estado(FRaiz.Get_Cabecera().Get_Estado());
        c.Set_CodigoTAVEK(FRaiz.Get_Cabecera().Get_CodigoTAVEK());
        c.Set_Hash(QString());
        const TXMLDatosType datos = FRaizComparacion.Get_Datos();
        datos.Get_Campos().Clear();
        datos.Get_Tablas().Clear();
        GuardarCampos(datos.Get_Campos(), 0);
        GuardarTablas(datos.Get_Tablas(), 0);
        CompletarComparacion(datos);
        return CoincideConUltimoGuardado(FRaizComparacion);
    } catch (...) {
        return false;
    }
}

void TFSolicitud::CompletarComparacion(const TXMLDatosType&) {}

void TFSolicitud::ValidarSolicitud() {}

bool TFSolicitud::PuedeDejarCampo() { return true; }

void TFSolicitud::ValidarObligados(const VectorControles& controles) {
    IAnfitrionFormulario* principal = FPrincipal();
    IListaErrores* errores = principal ? principal->FErrores() : nullptr;
    TContextoObligados contexto;
    contexto.Anyadir = [&](const QString& nombreCampo, QWidget* control) {
        if (errores) errores->AnyadirError(FNombre, MensajeCampoObligado(nombreCampo), control, -1);
    };
    enlace::ValidarObligados(controles, contexto);
    // An amount field whose text does not read (a refused value left for the user to correct, a
    // file edited by hand) counts as nothing in every total: it is a finding of its own field.
    for (QWidget* w : controles) {
        auto* e = qobject_cast<TPBEditEx*>(w);
        if (!e || !e->Importe() || e->text().isEmpty()) continue;
        // What the user types must read by the amount rule; a computed amount may be negative.
        const bool tecleado = e->isEnabled() && !e->isReadOnly();
        if (tecleado ? LeerImporte(e->text()).has_value() : ValorImporte(e->text()).has_value()) continue;
        if (errores) errores->AnyadirError(FNombre, MensajeValorNoValido(e->NombreCampo(), QStringLiteral("2024")), e, -1);
    }
}

void TFSolicitud::ObtenerControles(QWidget* contenedor, VectorControles& controles) {
    controles.clear();
    if (!contenedor) return;
    // The focus chain holds every widget of the window in tab order.
    QWidget* w = contenedor->nextInFocusChain();
    QWidget* inicio = w;
    while (w && w != contenedor) {
        if (contenedor->isAncestorOf(w)) controles.append(w);
        w = w->nextInFocusChain();
        if (w == inicio) break;
    }
}

void TFSolicitud::MostrarControl(QWidget* control) {
    if (!control) return;
    QList<QWidget*> cadena;
    for (QWidget* w = control; w; w = w->parentWidget()) {
        cadena.prepend(w);
        if (qobject_cast<TFSolicitud*>(w) || w->isWindow()) break;
    }
    for (int i = 0; i < cadena.size(); ++i) {
        QWidget* w = cadena[i];
        if (qobject_cast<TFSolicitud*>(w) || i == 0) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
                if (sub->isMinimized()) sub->showNormal();
                sub->show();
                if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
            }
            w->show();
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int j = i + 1; j < cadena.size(); ++j) {
                const int indice = tabs->indexOf(cadena[j]);
                if (indice >= 0) {
                    tabs->setCurrentIndex(indice);
                    break;
                }
            }
        }
    }
    if (control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus) control->setFocus();
}

void TFSolicitud::MostrarControlPorNombre(const QString& nombre) {
    if (auto* w = qobject_cast<QWidget*>(FComponentes.BuscarControl(nombre))) MostrarControl(w);
}

TConjuntoPaginas TFSolicitud::GenerarPlantillas(bool, const QString&) { return nullptr; }
TConjuntoPaginas TFSolicitud::GenerarPlantillasSinCodigo(bool, const QString&) { return nullptr; }
void TFSolicitud::GenerarPDF(bool, TConjuntoPaginas) {}
void TFSolicitud::GenerarPDFSinCodigo() {}

void TFSolicitud::FormActivate() {
    IAnfitrionFormulario* principal = FPrincipal();
    if (!principal) return;
    principal->SetEditarEnabled(!CodigoAgencia().isEmpty());
}

void TFSolicitud::FormShow() {
    auto dentroDeFrame = [this](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget())
            if (dynamic_cast<IFrameComponentes*>(p)) return true;
        return false;
    };
    for (QScrollArea* s : findChildren<QScrollArea*>())
        if (!dentroDeFrame(s)) s->verticalScrollBar()->setValue(0);
    for (QTabWidget* t : findChildren<QTabWidget*>())
        if (!dentroDeFrame(t) && t->count() > 0) t->setCurrentIndex(0);
}

void TFSolicitud::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

bool TFSolicitud::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange) {
        // Inside the main window the form becomes active through its MDI window.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &TFSolicitud::FormActivate, Qt::UniqueConnection);
    }
    return QWidget::event(e);
}

bool TFSolicitud::Cerrar() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub->close();
    return close();
}

void TFSolicitud::closeEvent(QCloseEvent* e) {
    // Once the flow has let the form go, the MDI window's own close (or the one queued below)
    // reaches it again: it goes without a second question.
    if (FCerrada) {
        e->accept();
        return;
    }
    CerrarConPregunta(e);
    if (e->isAccepted()) FCerrada = true;
    DespuesDeCerrar();
}

void TFSolicitud::DespuesDeCerrar() {}

void TFSolicitud::CerrarConPregunta(QCloseEvent* e) {
    IAnfitrionFormulario* principal = FPrincipal();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    auto cerrar = [&]() {
        e->accept();
        if (principal) principal->SetCierreCancelado(false);
        // Closed on its own (not through its MDI window): the window goes with it.
        if (sub) QMetaObject::invokeMethod(sub, "close", Qt::QueuedConnection);
    };
    auto ocultarErrores = [&]() {
        IListaErrores* errores = principal ? principal->FErrores() : nullptr;
        if (errores && errores->GetFormVisible()) errores->SetFormVisible(false);
    };

    // Refused until the flow says otherwise, so a failing save never closes the form.
    e->ignore();
    const QString pregunta = QStringLiteral("Desitja guardar les dades de ") + FNombre + QStringLiteral("?");
    if (sub ? sub->isMinimized() : isMinimized()) {
        if (sub) sub->showMaximized();
        else showMaximized();
    }
    // Leaving the focused field runs its exit checks before anything is compared.
    QWidget* pagina = ControlPaginas();
    if (pagina) pagina->setFocus(Qt::OtherFocusReason);
    // Where the focus stands now decides a "No": the question box hands the focus back to the
    // field it came from when it closes, so it must be read before the box is shown.
    const bool paginaConFoco = pagina && pagina->hasFocus();
    const QPointer<QWidget> focoAntes = QApplication::focusWidget();
    std::unique_ptr<TCampo> propio;

    // Cancel (also Escape and the box's own close) keeps the form open as it is: nothing saved,
    // nothing thrown away, and a main window that is closing stays open too.
    plat::MsgResult respuesta = plat::MsgResult::Ok;
    if (!SolicitudSinCambios())
        respuesta = plat::showMessage(plat::MsgKind::Information, plat::MsgButtons::YesNoCancel, pregunta, {}, this);
    if (respuesta == plat::MsgResult::Ok) {
        cerrar();
    } else if (respuesta == plat::MsgResult::Cancel) {
        e->ignore();
        if (principal) principal->SetCierreCancelado(true);
    } else if (respuesta == plat::MsgResult::Yes) {
        if (pagina && !paginaConFoco && focoAntes) {
            // The focused field's exit check refused its value and kept the focus: that value is
            // not saved; the form stays open with it selected for the user to correct, as a save
            // from the menu would.
            e->ignore();
            if (principal) principal->SetCierreCancelado(true);
            focoAntes->setFocus(Qt::OtherFocusReason);
        } else {
            GuardarSolicitud();
            cerrar();
        }
    } else if (paginaConFoco) {
        cerrar();
    } else if (TCampo* campo = focoAntes ? EnvoltorioDe(focoAntes.data(), propio) : nullptr;
               campo && campo->Clase() == ILecturaFormulario::TClase::Edit && campo->Datos()) {
        // A form's edit field had the focus: with text in it the close waits.
        if (!campo->Vacio()) {
            e->ignore();
            if (principal) principal->SetCierreCancelado(true);
        } else {
            cerrar();
        }
    } else {
        // The old frame's default for a closing child window: it is minimised.
        e->ignore();
        if (sub) sub->showMinimized();
        else showMinimized();
    }
    ocultarErrores();
}
