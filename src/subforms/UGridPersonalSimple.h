#pragma once
// TFGridPersonalSimple: the row editor of the internal staff lists, per (application form) and perp
// (participant frame): each person's name and position. Names are unique in the list (letters a-z
// compared without regard to case); a rename or a new position is carried into the role and cost
// rows of the same owner that name the person; the list is kept in name order. "Dades addicionals"
// opens the staff-detail editor on the person, also straight after adding them.
#include "framework/UDefinicionTabla.h"
#include "subforms/UEditorFila.h"

class TFGridPersonalSimple : public TFEditorFila {
    Q_OBJECT
public:
    explicit TFGridPersonalSimple(QWidget* parent = nullptr);

    void CargarFila() override;
    void LeerCampos() override;
    // True when the new name is already in the staff grid; says so once per matching row. An edit
    // that keeps the loaded name exactly is not checked.
    bool NombreExiste(const TStringAlignGrid* personal, const QString& nuevo, const QString& cargado, int modo);
    void DadesAddicionalsExecute();

    TPBEditEx* nom;
    TPBEditEx* provincia;
    QAction* DadesAddicionals;

    static QString TextoNombreExiste();

protected:
    bool ReglasAceptar() override;
    bool EscribirFila() override;

private:
    void PropagarCambio();
    void AbrirDetalle();

    QString FNombreCargado, FCargoCargado;
    QString FNombreEscrito, FCargoEscrito;
};

// Upper case of the letters a to z only; every other character stays as it is.
QString MayusculasAZ(const QString& texto);

// Its factory, for the tables whose commands open it.
extern const TEditorTabla kEditorGridPersonalSimple;
