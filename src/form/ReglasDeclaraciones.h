#pragma once
// The remaining field rules of the application form: the applicant's declarations on pollution
// control, links with other participants and non-economic activities (the last one shows the
// questionnaire page), the questionnaire's cascade, the observation memos' line limits, the
// project-description check with its copy into every participant, the mirrored and recomputed
// fields, the classification-code and year pickers, and the pages' help buttons.
#include "form/ReglasPagina.h"
#include "framework/CheckBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QList>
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
    // The boxes go by their number in the respsol family.
    void Cuestionario(QWidget* caja, int decisiva, const QList<int>& dependientes);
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
    // The user's click on `caja`, which unticks `si` or leaves it unticked, would empty what holds
    // data (`conDatos`, described by `que`): true when the rule is to run now. Opening and unlocking
    // an application apply the stored answers as they are.
    bool ConfirmarClic(QWidget* caja, const QAbstractButton* si, bool conDatos, const QString& que);
    // Any questionnaire answer from respsol<desde> down, or the other activity, filled in.
    bool CuestionarioConDatos(int desde) const;

    TAsa<TMemoEx> Fobservacions1{FAsas, "observacions1"};
    TAsa<QAbstractButton> Fsol41{FAsas, "sol41"}, Fsol43{FAsas, "sol43"};
    TFamiliaAsas<TCheckBoxEx> Frespsol{FAsas, reglas::Familia(QStringLiteral("respsol"), 1, 13)};
    TAsa<TPBEditEx> Faltra_activitat{FAsas, "altra_activitat"}, Fsolinvpre{FAsas, "solinvpre"}, Ffintotal{FAsas, "fintotal"},
        Fdginiral{FAsas, "dginiral"}, Fdginiral2{FAsas, "dginiral2"}, Fdgfinral{FAsas, "dgfinral"},
        Fdgfinral2{FAsas, "dgfinral2"}, Fnomcomunitat{FAsas, "nomcomunitat"}, Fnomcomunitat2{FAsas, "nomcomunitat2"},
        Fsolproject{FAsas, "solproject"}, Fdespesatotalanys{FAsas, "despesatotalanys"}, Fcodi_sic{FAsas, "codi_sic"},
        Fcodi_sic_xml{FAsas, "codi_sic_xml"}, Fsolanyof{FAsas, "solanyof"}, Fsoldiaf{FAsas, "soldiaf"},
        Fsolmesf{FAsas, "solmesf"};
    TAsa<QWidget> Fprojdescrip{FAsas, "projdescrip"};
    TFamiliaAsas<QWidget> Fdespesa{FAsas, reglas::Familia(QStringLiteral("despesa"), 2018, 2022)};
    TAsa<TPBEditEx> Fvalidada{FAsas, "validada", TAmbitoTabla::Frame}, Ffitxempproj{FAsas, "fitxempproj", TAmbitoTabla::Frame};
    TAsa<QLabel> Fshp16{FAsas, "shp16"};

    QHash<QObject*, bool> FSinSaltos;  // memos at their line limit
    bool FLimitando = false;
};
