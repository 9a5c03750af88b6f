#pragma once
// TFGridDetallPersonal: completes one row of a staff list (per of the application form, perp of the
// participant frame) with the new-hire answer, the total annual hours and a short curriculum, and
// shows, per project activity, the hours the person's cost rows give it, the person's role in it and
// the resulting share of the annual dedication: for own staff and, on the applicant's list, for
// management staff. A double click on a dedication row edits that role (TFGridRolActivitat).
// Always opened in edit mode, on the staff grid's current row.
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorFila.h"

#include <QColor>
#include <QFont>

class QFrame;
class QLabel;
class QPushButton;
class TCheckBoxEx;
class TGrupoEx;

// The dedication grids' columns. They summarise the owner's tables for the editor and are kept in no
// file, so the data description has no entry (and no roles) for them.
enum TColumnaDedicacion : int { cdActividad, cdRol, cdHoras, cdPorcentaje, cdColumnas };

class TFGridDetallPersonal : public TFEditorFila {
    Q_OBJECT
public:
    explicit TFGridDetallPersonal(QWidget* parent = nullptr);

    void AsignarModo(int m) override;
    void CargarFila() override;
    void LeerCampos() override;

    void CargarDedicacion();
    void CargarDedicacionGestion();
    void CalcularDedicacion();
    void CalcularDedicacionGestion();
    void nova_cont_sClick(TCheckBoxEx* caja);
    void AbrirRol(TStringAlignGrid* grid);
    void BitBtn2Click();

    // The project duration in years as the owner gives it; 0 when it is missing or no number.
    double Duracion() const;

    TPBEditEx* Persona;
    TPBEditEx* carrec;
    TGrupoEx* contracta;
    TCheckBoxEx* nova_cont_s;
    TCheckBoxEx* nova_cont_n;
    TPBEditEx* Horas;
    TMemoLimitado* curriculum;
    TPBEditEx* Cargo;
    TStringAlignGrid* gridResDesPer;
    TStringAlignGrid* gridResDesPerGes;
    TPBEditEx* tot1;
    TPBEditEx* tot2;
    TPBEditEx* tot3;
    TPBEditEx* tot4;
    QFrame* PanelGestion;  // the management part: its label, grid and totals
    QPushButton* BitBtn2;

private:
    void Cargar(TStringAlignGrid* grid, const TDescripcionTabla& costes, const TDescripcionTabla& roles, TPBEditEx* total);
    // The staff list edited is the participant's.
    bool DelParticipante() const;
    void Calcular(TStringAlignGrid* grid, TPBEditEx* total, bool totalSiempre);
    TStringAlignGrid* CrearGrid(const QString& nombre);

    QString FNombreCargado, FCargoCargado;
};

// How one cell of the dedication grids is drawn.
struct TEstiloCeldaDedicacion {
    QColor Fondo;
    QFont Fuente;
    Qt::Alignment Alineacion;
    bool Envuelta = false;  // word-wrapped (titles, the role)
    int Margen = 0;         // from the right edge of right-aligned texts
    int Arriba = 0;         // from the top of texts that are not wrapped
};
TEstiloCeldaDedicacion EstiloCeldaDedicacion(int col, int row, bool actual);

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridDetallPersonal;
