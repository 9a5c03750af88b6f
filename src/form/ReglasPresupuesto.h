#pragma once
// The budget rules of the application form that hang on activities, categories and staff: the cost
// categories and activity summaries, the activities with their cascades, the prototype, advisory and
// staff tables. The form holds one of these, made once its tables' rules exist, and forwards its
// totals, summaries and research-and-development erasing to it.
#include "form/EntornoPresupuesto.h"

#include <memory>

class IFormularioTablas;
class TFZEMVO;
class TReglasActividades;
class TTablasAsesoramiento;
class TTablasPersonal;
class TTablasPrototipo;
class TTotalesCategoriasCoste;

class TReglasPresupuesto {
public:
    TReglasPresupuesto(TFZEMVO& form, IFormularioTablas& tablas);
    ~TReglasPresupuesto();

    void Instalar();

    TTotalesCategoriasCoste& Categorias() const { return *FCategorias; }
    TReglasActividades& Actividades() const { return *FActividades; }
    TTablasPrototipo& Prototipo() const { return *FPrototipo; }
    TTablasAsesoramiento& Asesoramiento() const { return *FAsesoramiento; }
    TTablasPersonal& Personal() const { return *FPersonal; }

private:
    TFZEMVO& FForm;
    TEntornoPresupuesto FEntorno;
    std::unique_ptr<TTotalesCategoriasCoste> FCategorias;
    std::unique_ptr<TReglasActividades> FActividades;
    std::unique_ptr<TTablasPrototipo> FPrototipo;
    std::unique_ptr<TTablasAsesoramiento> FAsesoramiento;
    std::unique_ptr<TTablasPersonal> FPersonal;
};
