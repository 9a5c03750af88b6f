#pragma once
// The result indicators of the budget page: each year an input edit "ind<N><year>" and a computed
// cumulative edit "acumind<N><year>", made from the shared indicator table (framework/UIndicadores).
#include "form/ReglasPagina.h"
#include "framework/UIndicadores.h"

#include <QLabel>
#include <QLineEdit>

// The rules of the applicant's indicator edits: key filters, help and amount form on entry, the
// checks on exit, and the recomputation after every exit.
class TReglasIndicadores : public TReglasPagina {
    Q_OBJECT
public:
    explicit TReglasIndicadores(IContextoReglas& form, QObject* parent = nullptr);

    void Instalar() override;
    void CalcularIndicadores();
    void indicadorExit(QWidget* campo, const indicadores::TIndicador& ind);

private:
    void AlinearAnyos();
    TFamiliaAsas<QLineEdit> FIndicadores{FAsas, indicadores::Nombres()};
    // The year headings the page's control table puts over each section of indicators.
    static QStringList Titulos();
    TFamiliaAsas<QLabel> FTitulos{FAsas, Titulos()};
};
