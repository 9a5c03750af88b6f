#include "DoblesServicios.h"
#include "TestSupport.h"
#include "submission/UServiciosEnvio.h"

#include <gtest/gtest.h>

TEST(ServiciosEnvio, QuietUntilASubmissionIsRegistered) {
    EXPECT_FALSE(Envio().ConfirmarEnvio());
    EXPECT_FALSE(Envio().ConsultarEmpresa(QStringLiteral("B12345678")));
    EXPECT_EQ(Envio().UltimoErrorEnvio(), QString());
    {
        testing_support::EnvioPrueba doble;
        EXPECT_EQ(&Envio(), &doble);
    }
    EXPECT_FALSE(Envio().ConfirmarEnvio());
}
