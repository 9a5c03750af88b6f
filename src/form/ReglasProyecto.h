#pragma once
// The rules of the project's general data ("Dades generals"): the project dates with their copy
// into every participant, the duration, the participant count, the summary's line limit, the
// project type with the deletion of research and development expenses it may call for, the
// financing recomputation when the budget totals change, and two help buttons.
#include "common/DescripcionDatos.h"
#include "form/ReglasPagina.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"

#include <QList>
#include <QPair>
#include <QString>

class QPlainTextEdit;

namespace reglas {

extern const QString kPreguntaTipoProyecto;

// A date field's check: the message of a refused date, or the empty text; a date is rewritten as
// dd/mm/yyyy.
QString ComprobarFecha(QString& valor);
// The start year must be 2018, 2019 or 2020.
QString ComprobarAnyInici(const QString& fecha);
// True when both dates are given and the start is after the end.
bool FinAntesDeInicio(const QString& inicio, const QString& fin);
// The participant count: at most 11, rewritten with thousands points; a number too large for any
// integer counts as above 11.
QString ComprobarNumeroParticipantes(QString& valor);
// Whether changing the project type from `anterior` to `nuevo` deletes the R and D expenses.
bool CambioBorraRD(const QString& anterior, const QString& nuevo);
// Cuts a memo's text after its `maximo`-th line as the user wrote it (a wrapped line counts once);
// the number of lines left.
int LimitarLineas(QPlainTextEdit* memo, int maximo);
// Copies values of the form into every company participant's annex and into the participant
// frame's fields: pairs of the frame field (its name is the annex's) and its value. `validada` is
// the frame's validation mark, put back as it was.
void CopiarAParticipantes(IContextoReglas& f, const TAsaBase& validada, const QList<QPair<const TAsaBase*, QString>>& campos);

}  // namespace reglas

class TReglasProyecto : public TReglasPagina {
    Q_OBJECT
public:
    explicit TReglasProyecto(IContextoReglas& form, QObject* parent = nullptr);

    void Instalar() override;

    void dginiralExit(QWidget* campo);
    void dadgnempExit(QWidget* campo);
    void dadgmenChange();
    void BitBtnprojambitClick();
    void BitBtn1Click();
    void BitBtn5Click();
    void totcostsubChange();
    // projdurada from the two dates.
    void CalcularDuracion(const QString& inicio, const QString& fin);
    // The deletion of R and D expenses over the applicant and every participant.
    void BorrarDespesasRDTodos();

    // The summary memo refuses new lines (it shows its 15 lines).
    bool SinSaltos() const { return FSinSaltos; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Steps after a date changed or was refused: duration and the dates of every participant, the
    // refused date (when one was) taken as empty.
    void PropagarFechas(const QWidget* rechazada);

    TAsa<TPBEditEx> Fdginiral{FAsas, "dginiral"}, Fdgfinral{FAsas, "dgfinral"}, Fprojdurada{FAsas, "projdurada"},
        Fprojambit{FAsas, datos::TTipoProyecto::Campo};
    TAsa<TMemoEx> Fdadgmem{FAsas, "dadgmem"};
    TAsa<TPBEditEx> Fvalidada{FAsas, "validada", TAmbitoTabla::Frame},
        Ffitxempdginiral{FAsas, "fitxempdginiral", TAmbitoTabla::Frame},
        Ffitxempdgfinral{FAsas, "fitxempdgfinral", TAmbitoTabla::Frame};

    bool FSinSaltos = false;
    bool FLimitando = false;
};
