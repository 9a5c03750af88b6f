#include "form/ReglasPresupuesto.h"

#include "form/ReglasActividades.h"
#include "form/TablasAsesoramiento.h"
#include "form/TablasPersonal.h"
#include "form/TablasPrototipo.h"
#include "form/TotalesCategoriasCoste.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"

TReglasPresupuesto::TReglasPresupuesto(TFZEMVO& form, IFormularioTablas& tablas)
    : FForm(form),
      FCategorias(std::make_unique<TTotalesCategoriasCoste>(tablas)),
      FActividades(std::make_unique<TReglasActividades>(tablas, FEntorno)),
      FPrototipo(std::make_unique<TTablasPrototipo>(tablas)),
      FAsesoramiento(std::make_unique<TTablasAsesoramiento>(tablas)),
      FPersonal(std::make_unique<TTablasPersonal>(tablas, FEntorno)) {
    FEntorno.ParaCadaParticipante = [this](const std::function<void()>& paso) {
        if (TParticipantes* p = FForm.Participantes()) p->ParaCadaParticipante(paso);
    };
    FEntorno.GuardarSolicitud = [this] { FForm.GuardarSolicitud(); };
    FEntorno.TotalesFinanciacion = [this] {
        FForm.TotalesCategorias();
        FForm.TotalesAnyos();
    };
    FEntorno.SuspenderResumen = [this](bool s) { FCategorias->SuspenderResumen(s); };
    FEntorno.PreguntarCambiosParticipante = &FForm.PreguntarCambiosParticipante;
}

TReglasPresupuesto::~TReglasPresupuesto() = default;

void TReglasPresupuesto::Instalar() {
    FCategorias->Instalar();
    FActividades->Instalar();
    FPrototipo->Instalar();
    FAsesoramiento->Instalar();
    FPersonal->Instalar();
}

// ---- The form's budget steps --------------------------------------------------------------------

void TFZEMVO::TotalesSolicitante() {
    if (FReglasPresupuesto) FReglasPresupuesto->Categorias().TotalesSolicitante();
}

void TFZEMVO::TotalesParticipante() {
    if (FReglasPresupuesto) FReglasPresupuesto->Categorias().TotalesParticipante();
}

void TFZEMVO::ResumenActividades() {
    if (!FReglasPresupuesto) return;
    FReglasPresupuesto->Categorias().ResumenActividades();
    ActividadConGasto = FReglasPresupuesto->Categorias().ActividadConGasto();
}

void TFZEMVO::BorrarDespesasRD() {
    if (FReglasPresupuesto) FReglasPresupuesto->Asesoramiento().BorrarDespesasRD();
}

void TFZEMVO::BorrarDespesasRDParticipante() {
    if (FReglasPresupuesto) FReglasPresupuesto->Asesoramiento().BorrarDespesasRDParticipante();
}
