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

TEST(ComandosInstalacion, ATableTheCommandsReadThatTheFormLacksFailsTheInstall) {
    TFormularioTablasPrueba f;
    for (const char* g : {"aep", "dcd2", "per"}) f.grid(g, 7);
    for (const char* g : {"dcd3", "perp"}) f.grid(g, 7, TAmbitoTabla::Frame);
    TComandosTablas c{f};
    c.Instalar();  // a stand-in form installs what it has
    try {
        c.ExigirComponentes();
        ADD_FAILURE() << "the install went through without the activities";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "rules TComandosTablas name no such control: act");
    }

    f.grid("act", 7);
    TComandosTablas completos{f};
    completos.Instalar();
    EXPECT_NO_THROW(completos.ExigirComponentes());
}

TEST(ComandosInstalacion, AnEditorsOwnerAnswersWithTheFormsOwnTables) {
    TempProgramFolder carpeta;
    carpeta.copyFromBuild("libDravik.so");
    TFZEMVO f;
    TContextoZEMVO& r = f.Reglas();
    auto* perp = r.Control<TStringAlignGrid>("perp", TAmbitoTabla::Frame);
    ASSERT_NE(perp, nullptr);
    IPropietarioEditor* formulario = r.PropietarioEditor(f.Grid("dmi"));
    IPropietarioEditor* frame = r.PropietarioEditor(perp);
    ASSERT_NE(formulario, frame);
    for (IPropietarioEditor* p : {formulario, frame}) {
        EXPECT_EQ(p->Tabla(datos::act), f.Grid("act"));  // the activities are the project's
        EXPECT_EQ(p->Tabla(datos::perp), perp);
        EXPECT_EQ(p->Tabla(datos::rolActivitatGes), f.Grid("rolActivitatGes"));
    }
}
