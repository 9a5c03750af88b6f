#pragma once
// The remaining field rules of the application form: the applicant's declarations on pollution
// control, links with other participants and non-economic activities (the last one shows the
// questionnaire page), the questionnaire's cascade, the observation memos' line limits, the
// project-description check with its copy into every participant, the mirrored and recomputed
// fields, the classification-code and year pickers, and the pages' help buttons.
#include "form/ReglasPagina.h"

#include <QHash>
#include <QPointer>
#include <QString>

class QPlainTextEdit;

namespace reglas {

extern const QString kDescripcionCorta;

// The help window size of a numbered help button, by the handler that serves it; invalid when the
// number has none.
QSize TamanyoBotonAyuda(bool memoria, int numero);

}  // namespace reglas

class TReglasDeclaraciones : public TReglasPagina {
    Q_OBJECT
public:
    explicit TReglasDeclaraciones(IContextoReglas& form, QObject* parent = nullptr);

    void Instalar() override;

    void Exclusiva(QWidget* caja);
    void sol41Click(QWidget* caja);
    void sol43Click(QWidget* caja);
    // One questionnaire rule: `decisiva` ticked opens `dependientes`; otherwise they are unticked
    // (their own rules clear what hangs below), disabled and their groups no longer required.
    void Cuestionario(QWidget* caja, const QString& decisiva, const QStringList& dependientes);
    void respsol11Click(QWidget* caja);
    void LimitarMemo(QWidget* memo, int lineas);
    void indicador7Exit(QWidget* campo);
    void solprojectExit();
    void despesa2018Change();
    void Bcodi_sicClick();
    void btnAnyClick();
    void solanyofChange();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QHash<QObject*, bool> FSinSaltos;  // memos at their line limit
    bool FLimitando = false;
};
