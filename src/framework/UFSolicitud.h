#pragma once
// TFSolicitud: the base of every application form, an MDI child of the main window.
//
// It binds its own components to the application data document by component name (objectName):
// edits, memos, check boxes and combo boxes to "campos", grids to "tablas". The form keeps an
// explicit, ordered registry of its own components (RegistrarComponente); Qt's parent tree also
// holds the controls of embedded frames, which keep their own registry and their own annex.
//
// The binding itself lives in UEnlace.h (shared with the participant frame); what a derived form
// stores differently it declares on its registry entries (ocNoGuardar for computed grids).
//
// Members of the application form that the base and the main window use (its main page control,
// its agency code, its edit command) are reached through the virtual operations of the section
// "What the derived form declares" below; their base versions are quiet, so a form without them
// simply skips the steps that use them.
//
// The unchanged check compares a SHA-256 of the document's UTF-8 text, so that an edit changing
// only characters that Windows-1252 cannot hold is still seen; the header's stored digest is the
// Windows-1252 one the data format prescribes.
#include "common/FicheroDatos.h"
#include "framework/UComponentes.h"
#include "framework/UEnlace.h"

#include <QDomDocument>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <future>
#include <memory>

class QCloseEvent;
class QShowEvent;
class TStringAlignGrid;

// A filled page set of the printout (a process document); nullptr = none.
class TXMLQORVAS;
using TConjuntoPaginas = std::shared_ptr<TXMLQORVAS>;

class TFSolicitud : public QWidget {
    Q_OBJECT
public:
    explicit TFSolicitud(QWidget* parent = nullptr);
    ~TFSolicitud() override;

    // ---- The operations through which the main window and the error list reach a form ----
    // Opens the data file of the named application into the form's controls. Returns true;
    // file, cipher and XML errors are thrown (std::exception) to the caller.
    virtual bool AbrirSolicitud(const QString& nombre);
    // The file of the named application being read meanwhile (LeerSolicitudConHashes): the next
    // AbrirSolicitud of that name takes it instead of reading the file again.
    void AnticiparLectura(const QString& nombre, std::future<TLecturaSolicitud> lectura);
    // Controls into the document and a new digest; the base writes no file.
    virtual void GuardarSolicitud();
    // Whole-application validation: nothing in the base.
    virtual void ValidarSolicitud();
    // Whether the focused field may be left (its exit checks accepted it): true in the base.
    virtual bool PuedeDejarCampo();
    // Required-field check of the given controls into the error list, with each amount field whose
    // text does not read as an amount.
    virtual void ValidarObligados(const VectorControles& controles);
    // The container's controls in tab order, nested containers included.
    virtual void ObtenerControles(QWidget* contenedor, VectorControles& controles);
    // Activates the pages that hold the control and focuses it.
    virtual void MostrarControl(QWidget* control);
    // Finds the component (also inside embedded frames) and shows it.
    virtual void MostrarControlPorNombre(const QString& nombre);
    // True when the controls hold what was last opened or saved.
    virtual bool SolicitudSinCambios();
    virtual TConjuntoPaginas GenerarPlantillas(bool borrador, const QString& codigo);
    virtual TConjuntoPaginas GenerarPlantillasSinCodigo(bool borrador, const QString& codigo);
    virtual void GenerarPDF(bool borrador, TConjuntoPaginas paginas);
    virtual void GenerarPDFSinCodigo();

    // ---- What the derived form declares ----
    // The form's main page control: it takes the focus when the form closes, so that the focused
    // field's exit checks run first. None in the base.
    virtual QWidget* ControlPaginas() const { return nullptr; }
    // The agency code the form shows (its code label): the main window's edit command is enabled
    // while it is not empty. Empty in the base.
    virtual QString CodigoAgencia() const { return QString(); }
    // The form's own edit (unlock) command, run by the main window's edit command after the user
    // confirmed. Nothing in the base.
    virtual void BteditarClick() {}

    // ---- Binding ----
    void CargarCampos(const TXMLCamposType& campos);
    void CargarTablas(const TXMLTablasType& tablas);
    void GuardarCampos(const TXMLCamposType& campos, int ignorado = 0);
    void GuardarTablas(const TXMLTablasType& tablas, int ignorado = 0);

    // Caption kind: 0 "Expediente: ", 1 and 2 "Sol·licitud: ".
    void AsignarTipo(int tipo) { FTipo = tipo; }
    // Which part of the document the form binds: 0, the whole application's "datos".
    void AsignarModo(int modo) { FModo = modo; }
    int Tipo() const { return FTipo; }
    int Modo() const { return FModo; }

    // The application's name: the key by which the main window, the panel and the error list find it.
    QString Nombre() const { return FNombre; }
    void SetNombre(const QString& nombre) { FNombre = nombre; }
    QString Estado() const { return FEstado; }
    void SetEstado(const QString& estado) { FEstado = estado; }
    QDomDocument Documento() const { return FDocumento; }
    TXMLSolicitudType Raiz() const { return FRaiz; }
    QString Hash() const { return FHash; }
    // Recomputes the header digest of the open document (after a write into its header) and the
    // text the unchanged check compares with; returns the header digest.
    QString RecalcularHash();

    // ---- Components ----
    // Throws std::invalid_argument for a second component of one name (any case).
    void RegistrarComponente(QObject* componente, unsigned opciones = ocNinguna);
    const TComponentes& Componentes() const { return FComponentes; }
    QObject* BuscarComponente(const QString& nombre) const { return FComponentes.Buscar(nombre); }
    // Creates a component of the form under that name and registers it.
    template <class T, class Padre>
    T* CrearComponente(Padre* padre, const QString& nombre, unsigned opciones = ocNinguna) {
        T* c = new T(padre);
        c->setObjectName(nombre);
        RegistrarComponente(c, opciones);
        return c;
    }

    // ---- Handlers ----
    void FormActivate();  // the main window's Editar follows the code label
    void FormShow();      // scroll boxes to the top, page controls to their first page
    // Closes the form (and its MDI window) through the close flow.
    bool Cerrar();

protected:
    void closeEvent(QCloseEvent* e) override;  // the close flow (FormClose), run once
    // Runs after each pass of the close flow, whether it let the form go or not.
    virtual void DespuesDeCerrar();
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

    // The unchanged check's last step: what a form stores beyond its fields and tables, written
    // into the comparison document's data.
    virtual void CompletarComparacion(const TXMLDatosType& datos);
    // Writes the open document to the application's data file, enciphered, replacing it atomically.
    void EscribirFichero();
    // The base save followed by EscribirFichero, with the document serialised once for the header
    // digest, the unchanged check's text and the file.
    void GuardarSolicitudEnFichero();
    // The fields and grids into the open document's "datos", rewriting only what changed since
    // the last save into it.
    void GuardarEnDocumento();
    // Whether a document's UTF-8 text is the one kept at the last open or save.
    bool CoincideConUltimoGuardado(const TXMLSolicitudType& raiz) const;

    int FModo = 0;
    int FTipo = 0;
    QString FNombre;
    QString FEstado;
    QDomDocument FDocumento;
    TXMLSolicitudType FRaiz;
    QDomDocument FDocumentoComparacion;
    TXMLSolicitudType FRaizComparacion;
    QString FHash;                            // the header digest as last loaded or saved
    QByteArray FTextoComparacion;             // the same document's UTF-8 text, hash emptied; empty when unknown
    enlace::TUltimoGuardado FUltimoGuardado;  // what the last save wrote into FRaiz's "datos"

private:
    void CerrarConPregunta(QCloseEvent* e);

    TComponentes FComponentes;
    QString FNombreAnticipado;
    std::future<TLecturaSolicitud> FLecturaAnticipada;
    bool FCerrada = false;  // the close flow has let the form go
};

// The application-form factory: the applications panel, the main window and the error list create
// forms through it. The application form installs its own; by default a plain TFSolicitud.
TFSolicitud* CrearFormularioSolicitud(QWidget* parent);
void SetFabricaFormulario(std::function<TFSolicitud*(QWidget*)> fabrica);

// The required-field message for a field name.
QString MensajeCampoObligado(const QString& nombreCampo);
// The message of a field whose text does not read as its kind, with the message of the field's
// exit check (its id in the message library).
QString MensajeValorNoValido(const QString& nombreCampo, const QString& id);
