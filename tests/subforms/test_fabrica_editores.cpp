// The row editors made by the factories the tables' definitions name.
#include "subforms/UEditoresFila.h"
#include "subforms/UGridColaboracion.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(FabricaEditores, AFactoryMakesItsEditorAndANonEditorIsRefused) {
    // By its factory and by its class name: the same editor.
    EXPECT_NE(dynamic_cast<TFGridColaboracion*>(CrearEditorFila(kEditorGridColaboracion).get()), nullptr);
    EXPECT_NE(dynamic_cast<TFGridColaboracion*>(CrearEditorFila(QStringLiteral("TFGridColaboracion")).get()), nullptr);
    EXPECT_EQ(CrearEditorFila(QStringLiteral("TFGridDesconegut")), nullptr);
    // A definition whose factory makes some other dialog is a programming error, not a crash later.
    const TEditorTabla dialeg{"QDialog", &CrearEditor<QDialog>};
    EXPECT_THROW(CrearEditorFila(dialeg), std::logic_error);
}
