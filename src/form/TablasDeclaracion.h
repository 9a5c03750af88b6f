#pragma once
// The applicant's declaration tables and the shareholders' table on the application form: other aid
// for the same expenses ("mem2_5"), de minimis aid ("mem2_6"), the measures against sexual harassment
// ("mem2_7") and the distribution of the share capital ("GridCapital"). Their rows are entered through
// the declaration dialogs; their commands and totals are the declaration tables' one implementation
// (UComandosDeclaracion.h) over the form. The form's side is where those commands sit (tool bars,
// the page's buttons, the items that press the frame's buttons), the row heights and the rule of
// the measures page.
#include "form/TablasComun.h"
#include "subforms/UComandosDeclaracion.h"

#include <QCheckBox>
#include <QObject>
#include <QString>

class TStringAlignGrid;

class TTablasDeclaracion : public QObject, private IAmbitoDeclaracion {
    Q_OBJECT
public:
    explicit TTablasDeclaracion(IContextoReglas& form, QObject* parent = nullptr);

    // Creates the commands on the tables' tool bars, connects double clicks and the measure boxes,
    // marks the totals computed; run once, after the controls are built.
    void Instalar();
    // Throws std::logic_error naming the controls the install did not find.
    void ExigirComponentes() const { FAsas.Exigir("TTablasDeclaracion"); }

    // The shared commands, on the table given.
    void Action1Execute(TStringAlignGrid* grid);  // add
    void Action2Execute(TStringAlignGrid* grid);  // delete
    void Action3Execute(TStringAlignGrid* grid);  // edit
    void mem2_5DblClick(TStringAlignGrid* grid) { Action3Execute(grid); }

    // The shareholders' commands.
    void btnCapitalAfegirClick();
    void btnCapitalEliminarClick();
    void btnCapitalEditarClick();

    // Column sums into the total fields of mem2_5 and mem2_6 (none for the others). A cell that is no
    // amount throws the conversion error and every total keeps its text.
    void Totales(TStringAlignGrid* grid);

    void AjustarFilasMem2_5();
    void AjustarFilasMem2_6();
    void AjustarFilasCapital();
    double SumaParticipacion() const;

    // The rule of the measure boxes: the tenth one's other measures are required while it is ticked.
    void mesura1Click(QObject* sender);

private:
    bool AbrirDeclaracion(const TDefinicionTabla& tabla, TStringAlignGrid* grid, bool nueva) override;
    void PonerTotal(const QString& campo, const QString& texto) override;
    // Presses a hidden button of the participant frame, which runs the frame's own command.
    void PulsarEnFrame(const QString& boton);

    IContextoReglas& FForm;
    TComandosDeclaracion FComandos;
    // The measure boxes and the tenth one's other measures; the tables whose rows and shares it reads.
    TAsasFormulario FAsas;
    TFamiliaAsas<QCheckBox> Fmesura;
    TAsa<QWidget> Faltres_mesures{FAsas, "altres_mesures"};
    TAsaTabla Fmem2_5{FAsas, datos::mem2_5}, Fmem2_6{FAsas, datos::mem2_6}, FGridCapital{FAsas, datos::GridCapital};
    bool FAplicandoRespuesta = false;  // a confirmed untick of the tenth box is being applied
};
