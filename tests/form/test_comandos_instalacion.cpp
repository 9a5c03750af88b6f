// The table commands and the row editors' owner hold the tables they read as handles resolved at
// the form's install: a table the form lacks fails the install by name, and an editor opened on
// the form reads the very tables the form holds.
#include "FormularioTablasPrueba.h"
#include "TestSupport.h"
#include "form/ComandosTablas.h"
#include "form/ReglasZEMVO.h"
#include "form/UZEMVO.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace testing_support;

TEST(ComandosInstalacion, ATableTheCommandsReadThatTheFormLacksFailsTheInstallByName) {
    constexpr auto F = TAmbitoTabla::Formulario, P = TAmbitoTabla::Frame;
    // The preconditions' activities and staff lists, the entities and their collaboration rows, and
    // the participant list their cascades walk.
    const struct {
        const char* nombre;
        TAmbitoTabla ambito;
    } tablas[] = {{"act", F}, {"aep", F}, {"dcd2", F}, {"empresaspp", F}, {"per", F}, {"dcd3", P}, {"perp", P}};
    const auto instalar = [&](const char* falta) {
        TFormularioTablasPrueba f;
        for (const auto& t : tablas)
            if (qstrcmp(t.nombre, falta) != 0) f.grid(t.nombre, 7, t.ambito);
        TComandosTablas c{f};
        c.Instalar();  // a stand-in form installs what it has
        try {
            c.ExigirComponentes();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("installed");
    };
    for (const auto& t : tablas)
        EXPECT_EQ(instalar(t.nombre), std::string("rules TComandosTablas name no such control: ") + t.nombre);
    EXPECT_EQ(instalar(""), "installed");
}

TEST(ComandosInstalacion, AnEditorsOwnerAnswersWithTheFormsOwnTables) {
    TempProgramFolder carpeta;
    carpeta.copyFromBuild("libDravik.so");
    TFZEMVO f;
    TContextoZEMVO& r = f.Reglas();
    auto* perp = r.Control<TStringAlignGrid>("perp", TAmbitoTabla::Frame);
    ASSERT_NE(perp, nullptr);
    // An editor of a form table and one of a frame table read the same tables, each in its scope.
    for (IPropietarioEditor* p : {r.PropietarioEditor(f.Grid("dmi")), r.PropietarioEditor(perp)}) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Tabla(datos::act), f.Grid("act"));  // the activities are the project's
        EXPECT_EQ(p->Tabla(datos::perp), perp);
        EXPECT_EQ(p->Tabla(datos::rolActivitatGes), f.Grid("rolActivitatGes"));
    }
}
