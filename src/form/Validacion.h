#pragma once
// TValidacion: the whole-application check of the application form. It appends one row to the
// error list for each finding, in a fixed order (required fields page by page with each page's
// own rules, then the checks across pages), and sets the two flags the agency reads from page 1.
// Findings never stop it: every check runs, so the user sees everything to mend at once.
#include <QString>

class QWidget;
class TFZEMVO;

class TValidacion {
public:
    explicit TValidacion(TFZEMVO& form) : F(form) {}
    // Throws std::invalid_argument when the number of participants is not a whole number.
    void Validar();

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

    TFZEMVO& F;
};
