#pragma once
// The budget tables' titles and row commands on the application form.
//
// Each expense table's add, delete and edit commands are one row of a table (grid, editor,
// preconditions, caption label, amount column, total field) read by one set of handlers; the actions
// "<grid>_nuevo", "<grid>_eliminar" and "<grid>_editar" go onto the tool bar above their grid. A
// double click or Enter on a table runs its edit action when the table has a first row, else its add
// action; a failure is reported as it is from the tool bar. The collaborating entities "aep" carry
// the rename and delete cascades over the collaboration rows of the applicant and of every
// participant.
#include "form/TablasComun.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;

enum TPrecondicionTabla : unsigned {
    pcNinguna = 0,
    pcTipoProyecto = 1u << 0,   // the project-type field is filled
    pcActividad = 1u << 1,      // the first activity has its number
    pcFinActividad = 1u << 2,   // the first activity has its end date
    pcPersonal = 1u << 3,       // the staff list has a first row
};

struct TComandoTabla {
    const char* Grid;
    TAmbitoTabla Ambito;
    const char* Editor;            // the row editor's class name
    unsigned Precondiciones;       // checked in the order of the bits
    const char* Personal;          // the staff list for pcPersonal
    const char* EtiquetaCaption;   // the label whose caption the editor's window takes; "" none
    const char* Caption;           // that label's caption (without a label: the editor's fixed caption)
    int ColumnaPrueba;             // the cell of row 1 that tells a filled table
    int ColumnaImporte;            // the amount column summed into the total field
    const char* Total;             // the total field, beside the grid
    const char* Sufijos = "";      // the actions' name endings "add|delete|edit"; "" _nuevo|_eliminar|_editar
};

// The precondition messages, as the user reads them.
QString MensajePrecondicion(TPrecondicionTabla p);

class TComandosTablas : public QObject {
    Q_OBJECT
public:
    explicit TComandosTablas(IContextoReglas& form, QObject* parent = nullptr);

    // Creates the commands' actions on their tool bars and connects double click and Enter of the
    // tables; run once, after the form's controls are built.
    void Instalar();

    // Titles and widths of the budget tables (the hidden "ID" column titled too), then their rows.
    void TitulosGrids();

    // The command of one table row (and of "aep").
    void Nuevo(const TComandoTabla& t);
    void Eliminar(const TComandoTabla& t);
    void Editar(const TComandoTabla& t);
    void aep_nuevoExecute();
    void aep_eliminarExecute();
    void aep_editarExecute();

    // Double click and Enter on a table: its edit action when its test cell of row 1 is filled,
    // else its add action. Any failure is shown in an error box, as from the tool bar; false when
    // the action threw past its own report.
    bool EjecutarGesto(const QString& grid, TAmbitoTabla ambito);

    static const TComandoTabla* Comando(const QString& grid);

    // The totals of the financing tables, run after the aep deletion; set by the rules' owner.
    std::function<void()> FTotalesFinanciacion;

private:
    void Despues(const TComandoTabla& t);
    QString CaptionEditor(const TComandoTabla& t) const;
    bool HayParticipantes() const;

    IContextoReglas& FForm;
};
