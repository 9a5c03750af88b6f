#pragma once
// The rules' context as the tests' stand-in forms start from: each answer that a stand-in does
// not give itself is the quiet one of a form with no participants, no pages to toggle and no
// totals to rebuild, so that a stand-in writes only what its tests look at.
#include "form/ReglasFormulario.h"

class TContextoReglasPrueba : public IContextoReglas {
public:
    TCampo* CampoDe(QObject*) const override { return nullptr; }
    bool CargandoParticipante() const override { return false; }
    bool Desbloqueando() const override { return false; }
    bool ParticipanteModificado() const override { return false; }
    void SetParticipanteModificado(bool) override {}
    bool PreguntarCambiosParticipante() const override { return true; }
    void SetPreguntarCambiosParticipante(bool) override {}
    QString NifAnterior() const override { return {}; }
    void SetNifAnterior(const QString&) override {}
    bool PaginaVisible(const QString&) const override { return false; }
    void SetPaginaVisible(const QString&, bool) override {}
    int FilasParticipantes() const override { return 2; }
    bool NuevaEmpresaSeleccionada() const override { return true; }
    QString EstadoParticipanteSeleccionado() const override { return {}; }
    void SetEstadoParticipanteSeleccionado(const QString&) override {}
    void GuardarSolicitud() override {}
    void TotalesCategorias() override {}
    void TotalesAnyos() override {}
    void TotalesFinanciacion() override {
        TotalesCategorias();
        TotalesAnyos();
    }
    bool RetenerFinanciacion() override { return false; }
    void SuspenderResumen(bool) override {}
    void AbrirEditorTabla(const TEditorTabla&, TStringAlignGrid*, int, const QString&) override {}
    IPropietarioEditor* PropietarioEditor(TStringAlignGrid*) override { return nullptr; }
    bool AbrirDialogoDeclaracion(const TEditorTabla&, TStringAlignGrid*, bool) override { return false; }
    void CargarDatosEmpresa(const UXMLDadesEmpreses::TXMLEmpresesType&) override {}
    double SumaParticipacion() override { return 0; }
    void BorrarDespesasRD() override {}
    void BorrarDespesasRDParticipante() override {}
};
