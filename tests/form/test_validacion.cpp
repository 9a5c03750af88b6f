// The whole-application check of the application form.
#include "FormularioZEMVOPrueba.h"

using namespace zemvo_prueba;
using namespace testing_support;

struct Validacion : FormularioPrueba {};

TEST_F(Validacion, Sonda) {
    Crear(QStringLiteral("prova"));
    TFZEMVO* f = Abrir(QStringLiteral("prova"));
    for (const Fila& x : Validar(f)) std::cout << x << "\n";
}
