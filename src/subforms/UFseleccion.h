#pragma once
// The pick-list dialog: shows one pick list (a description document of UXMLseleccion) and returns
// the chosen row's values of the list's returned columns.
#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;
class TStringAlignGrid;

class TFseleccion : public QDialog {
    Q_OBJECT
public:
    explicit TFseleccion(QWidget* parent = nullptr);

    // Loads the description from a plain file, or from its bytes. Errors (a missing or malformed
    // document, a visible column whose width is no integer) show their text in a message box and
    // stop the loading where they happened; the dialog keeps what was loaded.
    void CargarLista(const QString& ruta);
    void CargarListaDesdeDatos(const QByteArray& datos);
    // Keeps the rows whose second column equals the group value; true when none did (the grid then
    // keeps one data row as it was).
    bool Filtrar(const QString& grupo);
    // Makes the data row whose first column holds the value current and the top row; false when
    // there is none.
    bool Preseleccionar(const QString& valor, Qt::CaseSensitivity comparacion);
    // True when the second text begins with the first, ignoring case.
    static bool comparar(const QString& buscado, const QString& texto);

    void Aceptar();
    void Cancelar();

    // After loading.
    QList<int> ColumnasExportadas;
    QList<int> ColumnasBusqueda;
    QStringList Valores;  // one per returned column, set on accept
    bool Aceptado = false;

    QFrame* Panel1;
    QLabel* Label1;
    QLineEdit* abuscar;
    QRadioButton* a1;
    QRadioButton* a2;
    QFrame* Panel3;
    TStringAlignGrid* StringGrid1;
    QFrame* Panel2;
    QToolBar* ActionToolBar1;
    QToolBar* ActionToolBar2;
    QAction* aceptar;
    QAction* cancelar;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Tab stops at the search field, its options, the list and both buttons, whatever the
    // desktop's Tab setting.
    bool focusNextPrevChild(bool siguiente) override;

private:
    void cargar(const QByteArray& datos);
    void sombrear(bool porNumero);
    void colocarBarras();
    void colocarBusqueda();
    void elegirColumnaBusqueda(int cual);
    void buscarTexto(const QString& texto);
    int columnaBusqueda() const;

    bool porNumero_ = false;  // rows shaded by row number (duplicados "S", or a search choice)
    QString idioma_;
};

// What a pick-list button gets from the list.
struct TResultadoSeleccion {
    bool aceptado = false;         // the user accepted the dialog
    bool grupoVacio = false;       // the group filter found no row: the dialog was not shown
    bool error = false;            // the list could not be read: nothing shown
    std::optional<QString> valor;  // the first returned value, when accepted and the list returns one
};

// The one protocol of every pick-list button: deciphers "Llistats/<lista>.bd" into memory, loads it
// into a fresh dialog owned by `propietario` with the given height, narrows it to the group when
// one is given, preselects the field's current value (exactly or ignoring case, as the caller
// compares), shows it and frees it.
TResultadoSeleccion SeleccionarDeLista(QWidget* propietario, const QString& lista, const QString& valorActual, int alto,
                                       Qt::CaseSensitivity comparacion = Qt::CaseSensitive,
                                       const std::optional<QString>& grupo = std::nullopt);
