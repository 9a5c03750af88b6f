// The screen's table definitions against the data description they point at.
#include "common/DescripcionDatos.h"
#include "subforms/DefinicionesTablas.h"

#include <QSet>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>

// Checks two catalogues against each other: definitions gathered from three lists must point at
// described tables, and each described table needs a unique scope and name that some definition
// shares. The first pass collects the keys the second looks up.
TEST(DefinicionesDatos, EveryDefinitionPointsAtADescribedTableOnceInItsScope) {
    const auto descrita = [](const TDescripcionTabla* d) {
        // One local list gives both iterators, which must come from the same container; the match
        // is by address, not name.
        const auto t = datos::Tablas();
        return std::find(t.begin(), t.end(), d) != t.end();
    };
    QSet<QString> vistas;
    for (auto definiciones : {DefinicionesTablas(), DefinicionesDeclaracion(TAmbitoTabla::Formulario),
                              DefinicionesDeclaracion(TAmbitoTabla::Frame)}) {
        for (const TDefinicionTabla* d : definiciones) {
            ASSERT_TRUE(d->Datos);
            EXPECT_TRUE(descrita(d->Datos)) << d->Nombre();
            // With the scope in the key, 0/x and 1/x stay distinct, while repeats across lists
            // collapse.
            vistas.insert(QString::number(int(d->Ambito())) + QLatin1Char('/') + QLatin1String(d->Nombre()));
        }
    }
    // Each described table has one definition per scope, whatever list holds it.
    QSet<QString> nombres;
    for (const TDescripcionTabla* t : datos::Tablas()) {
        const QString clave = QString::number(int(t->Ambito)) + QLatin1Char('/') + QLatin1String(t->Nombre);
        EXPECT_FALSE(nombres.contains(clave)) << t->Nombre;
        nombres.insert(clave);
        EXPECT_TRUE(vistas.contains(clave)) << t->Nombre;
    }
}
