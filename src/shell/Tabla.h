#pragma once
// TUPanel "Sol·licituds": the modal panel that lists the applications of the applications folder
// with their modification dates, and creates, opens, deletes, renames, duplicates, imports and
// exports them. Each instance lives for one showing.
//
// Every file operation works inside the applications folder only, on names that pass
// NombreSolicitudValido; a folder outside it (an export target) is never deleted without the
// user's consent, and then goes to the system's trash. A companion folder that is a symbolic link,
// or that resolves to anywhere but directly inside the applications folder, is never deleted,
// replaced or moved: the command stops before changing anything and says why in an error box.
#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QDateTime;
class QLabel;
class QLocale;
class QTextBrowser;
class QTreeWidget;
class TFSolicitud;

class TUPanel : public QDialog {
    Q_OBJECT
public:
    explicit TUPanel(QWidget* parent = nullptr);

    QTreeWidget* cuadro;
    QLabel* Ltotales;
    QTextBrowser* ayuda;
    QAction *Nova, *Obrir, *Eliminar, *Importar, *Exportar, *Salir, *Duplicar, *Renombrar;
    bool FAscendente = true;

    // Action handlers.
    void NovaExecute();
    void ObrirExecute();
    void EliminarExecute();
    void ImportarExecute();
    void ExportarExecute();
    void SalirExecute();
    void DuplicarExecute();
    void RenombrarExecute();

    void FormCreate();
    void FormShow();
    void cuadroChange();
    void cuadroColumnClick(int columna);
    void cuadroDblClick();

    void RefrescarLista();
    int NumeroSeleccionados() const;
    // Header check: 0 this program's version; -1 not of this program; 1 another version date.
    // File and cipher errors are thrown.
    static int ComprobarCabecera(const QString& nombre);
    static int ComprobarCabeceraFichero(const QString& ruta);
    // 1 all deleted; 0 a data file could not be deleted; -1 stopped at an open application.
    int EliminarFicheros();
    // 1 done (or cancelled); -2 stopped at an unsafe companion folder (the user has been told);
    // anything else an error.
    int ImportarFicheros();
    int ExportarFicheros();
    void OrdenarPorNombre(bool ascendente);
    void OrdenarPorFecha(bool ascendente);
    static QStringList BuscarFicheros(const QString& carpeta, const QString& mascara);
    static QStringList QuitarRutaYExtension(const QStringList& rutas);

    // Folder operations. BorrarCarpeta deletes only a companion folder (CarpetaSolicitudSegura);
    // the others throw ECarpetaInsegura before touching one that is not.
    static bool BorrarCarpeta(const QString& ruta);
    static void CopiarCarpeta(const QString& destino, const QString& origen);
    static void CopiarCarpetaSolicitud(const QString& nuevo, const QString& origen);
    static void RenombrarCarpeta(const QString& nuevo, const QString& anterior);

    // The selected applications' names, in list order.
    QStringList Seleccionados() const;
    // Makes that application the only chosen one and the list's current row, and gives the list
    // the keyboard.
    void Elegir(const QString& nombre);
    // The application chosen when the panel shows (the one the main window's Nova has just made).
    void ElegirAlMostrar(const QString& nombre) { FElegir = nombre; }

protected:
    void showEvent(QShowEvent* e) override;
    // Enter or Return on the list opens the selected application, as a double click does.
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Tab stops at every command and at the list, whatever the desktop's Tab setting.
    bool focusNextPrevChild(bool siguiente) override;

private:
    QString FMotivo;                 // the reason of the last import or export that failed
    QString FElegir;                 // chosen when shown
    int FImagenOrden[2] = {-1, -1};  // sort image a column click has set: -1 none, 1 descending, 2 ascending
};

// The open application form of that name, or nullptr.
TFSolicitud* SolicitudAbierta(const QString& nombre);

// Opens a closed application as the panel does: header check (with its messages), then the
// application-form factory, AbrirSolicitud and the main window. Returns the header check's code
// (0, -1, 1), or -2 when opening failed (the user has been told); the form in *form on success.
int AbrirSolicitudComprobada(const QString& nombre, TFSolicitud** form = nullptr);

// The main window's Panell de control and Nova commands (the main window plugs them in; the panel
// reaches it only through FPrincipal()).
void MostrarPanelSolicitudes();
void NuevaSolicitudYPanel();

// Removes from the applications folder the temporary files that saves killed halfway left behind
// (the data file's name, a "." and six letters or digits), once they are kEdadTemporalHuerfano
// seconds old; the panel does it each time it lists the folder.
inline constexpr int kEdadTemporalHuerfano = 60;
void BorrarTemporalesHuerfanos(const QString& carpeta, const QDateTime& ahora);

// A locale's short date and long time formats, the time without its zone name.
QString FormatoFechaFichero(const QLocale& locale);
// The file date as the panel shows it, in the Catalan formats whatever the machine's locale, e.g.
// "1/6/18 9:05:07"; empty when the file does not exist.
QString TextoFechaFichero(const QString& ruta);
