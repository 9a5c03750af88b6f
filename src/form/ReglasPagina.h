#pragma once
// What the rules classes of the application form's pages share: the rules common with the
// participant frame, over the form's components, and help on entry.
#include "form/ReglasFormulario.h"
#include "framework/UFiltroTeclas.h"
#include "subforms/ReglasComunes.h"

#include <QStringList>

class QWidget;

namespace reglas {

using teclas::TeclaAdmitida;
using teclas::TTeclas;

using comunes::Familia;

}  // namespace reglas

class TReglasPagina : public TReglasComunes, public IReglas {
    Q_OBJECT
public:
    explicit TReglasPagina(IContextoReglas& form, QObject* parent = nullptr);

    void ExigirComponentes() const override { TReglasComunes::ExigirComponentes(); }

    TDespachadorSalida& Despachador() const override { return F.Despachador(); }

    // Help on entry: the page of the control's help number, only while the control is empty.
    void AyudaAlEntrar(QWidget* control);

protected:
    QObject* Componente(const QString& nombre) const override { return F.Componente(nombre); }
    QObject* ComponenteEn(const QString& nombre, TAmbitoTabla ambito) const override { return F.Componente(nombre, ambito); }
    QList<QObject*> Componentes() const override { return F.Componentes(); }
    void LimpiarTabla(TStringAlignGrid* grid) override { F.LimpiarGrid(grid); }
    TCampo* CampoDe(QObject* componente) const override {
        TCampo* c = F.CampoDe(componente);
        return c ? c : TReglasComunes::CampoDe(componente);
    }

    IContextoReglas& F;
};
