#pragma once
// The declaration dialogs' common base: a small modal dialog that fills the selected row of one
// table of the application form or of the participant frame, built from a table of its fields.
//
// The protocol differs from the row editors': the owner appends or selects the target row itself,
// puts the table in Grid and calls NuevaFila or EditarFila. In add mode every accepted row is written
// into the selected row, a fresh empty row is appended and selected, and the dialog stays open; it
// returns false, and the owner removes the trailing empty row when RowCount > 2. In edit mode an
// accept writes the row, closes and returns true.
//
// Each field row gives the component name, its caption, maximum length, table column, kind (the key
// filter and exit check), whether Enter accepts on it, its help number and, when required, its name
// in the required-field message and its place in that check (which is not always the tab order).
#include <QDialog>
#include <QList>
#include <QString>
#include <span>

class IPropietarioDeclaracion;
class QAction;
class QGroupBox;
class QLabel;
class QToolBar;
class TPBEditEx;
class TStringAlignGrid;

enum class TTipoDeclaracion {
    Texto,
    Importe,     // digits and one comma; two decimals and thousands points on leaving, within its length
    Porcentaje,  // 0 to 100, two decimals on leaving
    Fecha,       // dd/mm/yyyy from 01/01/1900
    Fecha2000,   // dd/mm/yyyy from 01/01/2000
    Numero,      // the row number: disabled, kept when the fields are emptied
    Oculto,      // hidden and disabled with its caption; carries the loaded value through an edit
};

struct TCampoDeclaracion {
    const char* Nombre;
    const char* Etiqueta;
    int Longitud;  // 0: no limit
    int Columna;
    TTipoDeclaracion Tipo;
    bool EnterAcepta = false;
    int Ayuda = 0;                   // help page shown on entering the empty field of an empty table
    const char* Obligado = nullptr;  // the field's name in the required-field message
    int OrdenObligado = 0;           // place in the required-field check
    const char* SoloSi = nullptr;    // required only while that field has text
};

struct TDefinicionDeclaracion {
    const char* Clase;  // component name of the dialog
    const char* Titulo;
    const char* Grupo;  // caption of the group box
    const char* TextoAnyadir;
    int ColumnaClave;  // the cell that tells a filled row
    bool Propietario;  // the owner's totals and row heights follow each change
    std::span<const TCampoDeclaracion> Campos;
};

class TFDeclaracion : public QDialog {
    Q_OBJECT
public:
    // Set by the owner before the call: the table whose current row the dialog reads and writes.
    TStringAlignGrid* Grid = nullptr;
    // Defaults to the nearest owner above the dialog's parent.
    IPropietarioDeclaracion* Propietario = nullptr;

    bool NuevaFila();
    bool EditarFila();
    bool Aceptado() const { return FAceptado; }
    bool ModoEdicion() const { return FEdicion; }

    void AceptarExecute();
    void CancelarExecute();

    TPBEditEx* Campo(const QString& nombre) const;
    QLabel* Etiqueta(const QString& nombre) const;
    const TDefinicionDeclaracion& Definicion() const { return FDef; }

    QGroupBox* GroupBox1;
    QToolBar* ActionToolBar1;
    QAction* Aceptar;
    QAction* Cancelar;

protected:
    TFDeclaracion(const TDefinicionDeclaracion& def, QWidget* parent);

    // Called by NuevaFila before the dialog shows and after each added row.
    virtual void PrepararFilaNueva() {}
    // The last word on a percentage that passed its own check; false refuses it (the dialog has
    // shown why).
    virtual bool PorcentajeAdmitido(TPBEditEx*) { return true; }
    // The information box of a refused value, the field emptied and given the focus back.
    void Rechazar(TPBEditEx* campo, const QString& mensaje);

    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Tab stops at every field and both buttons, whatever the desktop's Tab setting.
    bool focusNextPrevChild(bool siguiente) override;

private:
    void Construir();
    void AlEntrar(const TCampoDeclaracion& c, TPBEditEx* e);
    void AlSalir(const TCampoDeclaracion& c, TPBEditEx* e);
    bool CamposObligados();
    void EscribirFila();
    void VaciarCampos();
    void EnfocarPrimerCampo();
    void RefrescarAltos();
    IPropietarioDeclaracion* PropietarioActual() const;

    const TDefinicionDeclaracion& FDef;
    QList<TPBEditEx*> FCampos;  // in the order of the field table
    QList<QLabel*> FEtiquetas;
    QList<QWidget*> FBotones;  // the tool-bar buttons, in the tab order after the fields
    bool FAceptado = false;
    bool FEdicion = false;
};
