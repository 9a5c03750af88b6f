#pragma once
// The page rules of the application form, installed on it: the form's one exit-rule dispatcher,
// the rules of the applicant and company pages and of the project's general data, and the answers
// those rules get from TFZEMVO, which keeps the state they name.
#include "form/ReglasFormulario.h"

#include <memory>

class TDespachadorSalida;
class TFZEMVO;
class TReglasDeclaraciones;
class TReglasEmpresa;
class TReglasIndicadores;
class TReglasProyecto;
class TReglasSolicitante;

class TReglasZEMVO : public IFormularioReglas {
public:
    explicit TReglasZEMVO(TFZEMVO& form);
    ~TReglasZEMVO() override;

    // Binds every rule to the form's components (once the controls exist).
    void Instalar();

    TReglasSolicitante& Solicitante() const { return *FSolicitante; }
    TReglasProyecto& Proyecto() const { return *FProyecto; }
    TReglasEmpresa& Empresa() const { return *FEmpresa; }
    TReglasDeclaraciones& Declaraciones() const { return *FDeclaraciones; }
    TReglasIndicadores& Indicadores() const { return *FIndicadores; }

    QWidget* Formulario() override;
    QObject* Componente(const QString& nombre) const override;
    QList<QObject*> Componentes() const override;
    QObject* ComponenteFrame(const QString& nombre) const override;
    void MostrarControl(QWidget* control) override;
    TDespachadorSalida& Despachador() override { return *FDespachador; }
    TXMLSolicitudType Raiz() const override;
    bool Cargando() const override;
    bool CargandoParticipante() const override;
    bool ParticipanteModificado() const override;
    void SetParticipanteModificado(bool modificado) override;
    void SetPreguntarCambiosParticipante(bool preguntar) override;
    QString NifAnterior() const override;
    void SetNifAnterior(const QString& nif) override;
    bool PaginaVisible(const QString& pagina) const override;
    void SetPaginaVisible(const QString& pagina, bool visible) override;
    int FilasParticipantes() const override;
    bool NuevaEmpresaSeleccionada() const override;
    QString EstadoParticipanteSeleccionado() const override;
    void SetEstadoParticipanteSeleccionado(const QString& estado) override;
    void RecorrerParticipantes(const std::function<void(int fila)>& paso) override;
    void GuardarParticipante() override;
    void LimpiarGrid(TStringAlignGrid* grid) override;
    void TotalesCategorias() override;
    void TotalesAnyos() override;
    void CargarDatosEmpresa(const UXMLDadesEmpreses::TXMLEmpresesType& datos) override;
    double SumaParticipacion() override;
    void BorrarDespesasRD() override;
    void BorrarDespesasRDParticipante() override;
    void TotalesParticipante() override;
    void ResumenActividades() override;
    void TotalesSolicitante() override;

private:
    TStringAlignGrid* Lista() const;  // the participant list empresaspp
    int FilaSeleccionada() const;

    TFZEMVO& F;
    std::unique_ptr<TDespachadorSalida> FDespachador;
    std::unique_ptr<TReglasSolicitante> FSolicitante;
    std::unique_ptr<TReglasProyecto> FProyecto;
    std::unique_ptr<TReglasEmpresa> FEmpresa;
    std::unique_ptr<TReglasDeclaraciones> FDeclaraciones;
    std::unique_ptr<TReglasIndicadores> FIndicadores;
};
