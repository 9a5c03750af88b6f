#pragma once
// TValidacion: the whole-application check of the application form, one of its rules run at the
// check's moment. It appends one row to the error list for each finding, in a fixed order
// (required fields page by page with each page's own rules, then the checks across pages), and
// sets the two flags the agency reads from page 1. Findings never stop it: every check runs, so
// the user sees everything to mend at once.
#include "form/ReglasFormulario.h"

#include <QString>

class QWidget;
class TContextoZEMVO;
class TFSolicitud;
class TPBEditEx;
class TStringAlignGrid;

class TValidacion : public IReglas {
public:
    TValidacion(TFSolicitud& form, TContextoZEMVO& contexto) : F(form), C(contexto) {}
    // Throws std::invalid_argument when the number of participants is not a whole number.
    void Validar() override;

private:
    void Error(const QString& mensaje, QWidget* control, int fila = -1);
    void ReglasCaja(const QString& caja);
    void PresupuestoAnyos();
    void ActividadesSinGasto();
    void Participantes();
    void Indicadores();
    void Prototipos();
    void FechasActividades();
    void Declaraciones();
    void Personal();
    void Roles(const char* desglose, const char* roles, const char* texto);
    void Adjunto();

    TPBEditEx* Edit(const QString& nombre) const;
    TStringAlignGrid* Grid(const QString& nombre) const;
    // A component of the form, or else of the participant frame.
    QObject* Componente(const QString& nombre) const;
    template <class T>
    T* Control(const QString& nombre) const {
        return qobject_cast<T*>(Componente(nombre));
    }

    TFSolicitud& F;
    TContextoZEMVO& C;
};
