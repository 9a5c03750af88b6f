// The declaration tables' one implementation, run over a grid of the form and its twin of the frame.
#include "platform/TStringAlignGrid.h"
#include "subforms/DefinicionesTablas.h"
#include "subforms/UComandosDeclaracion.h"
#include "subforms/UGridColaboracion.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// A scope whose dialog writes the given rows the way a dialog in add mode does (each into the
// selected row, then a fresh empty row selected), or accepts an edit of the selected row.
struct TAmbitoPrueba : IAmbitoDeclaracion {
    QList<QStringList> Filas;  // what the next dialog enters
    QStringList Llamadas;
    QHash<QString, QString> Totales;

    bool AbrirDeclaracion(const TDefinicionTabla& t, TStringAlignGrid* g, bool nueva) override {
        Llamadas << QStringLiteral("%1 %2").arg(QLatin1String(t.Editor->Clase), nueva ? "NuevaFila" : "EditarFila");
        for (const QStringList& f : Filas) {
            for (int c = 0; c < f.size(); ++c) g->SetCells(c, g->Row(), f[c]);
            if (!nueva) return true;
            g->SetRowCount(g->RowCount() + 1);
            g->SetRow(g->RowCount() - 1);
        }
        return false;
    }
    void PonerTotal(const QString& campo, const QString& texto) override { Totales[campo] = texto; }
    void TrasCambio(const TDefinicionTabla& t) override { Llamadas << QStringLiteral("Cambio %1").arg(t.Nombre()); }
};

std::unique_ptr<TStringAlignGrid> Tabla(const char* nombre, int columnas) {
    auto g = std::make_unique<TStringAlignGrid>();
    g->setObjectName(QLatin1String(nombre));
    g->SetColCount(columnas);
    g->SetRowCount(2);
    return g;
}

QStringList Ayuda(const QString& titol, const QString& cost) {
    return {"Organisme", "EXP-1", titol, "01/01/2018", cost, "", cost, "", "", "", ""};
}

}  // namespace

TEST(ComandosDeclaracion, OneImplementationServesTheFormsTableAndTheFramesTwin) {
    const struct {
        TAmbitoTabla Ambito;
        const char* OtrasAyudas;
        const char* Total;
        const char* Medidas;
        const char* Capital;
    } casos[] = {
        {TAmbitoTabla::Formulario, "mem2_5", "mem2_5_11_4", "mem2_7", "GridCapital"},
        {TAmbitoTabla::Frame, "mem2_7", "mem2_7_11_4", "mem2_9", "GridCapital_par"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.OtrasAyudas);
        TAmbitoPrueba ambito;
        TComandosDeclaracion comandos(ambito, DefinicionesDeclaracion(c.Ambito));

        // Add: two rows entered, the dialog's trailing empty row dropped, the totals summed.
        auto ayudas = Tabla(c.OtrasAyudas, 11);
        ambito.Filas = {Ayuda("Primer", "1.000,00"), Ayuda("Segon", "2,50")};
        comandos.Anyadir(ayudas.get());
        EXPECT_EQ(ayudas->RowCount(), 3);
        EXPECT_EQ(ayudas->Cells(2, 2), "Segon");
        EXPECT_EQ(ambito.Totales.value(QLatin1String(c.Total)), "1.002,50");
        // Add again: a row after the filled last row, none left over once the dialog is cancelled.
        ambito.Filas.clear();
        comandos.Anyadir(ayudas.get());
        EXPECT_EQ(ayudas->RowCount(), 3);
        // Edit only a filled row; delete moves the rows up and sums again.
        ayudas->SetRow(1);
        ambito.Filas = {Ayuda("Primer", "10,00")};
        comandos.Editar(ayudas.get());
        EXPECT_EQ(ambito.Totales.value(QLatin1String(c.Total)), "12,50");
        comandos.Eliminar(ayudas.get());
        EXPECT_EQ(ayudas->RowCount(), 2);
        EXPECT_EQ(ayudas->Cells(2, 1), "Segon");
        EXPECT_EQ(ambito.Totales.value(QLatin1String(c.Total)), "2,50");
        EXPECT_EQ(ambito.Llamadas, QStringList({"TFmem2_5 NuevaFila", "TFmem2_5 NuevaFila", "TFmem2_5 EditarFila"}));

        // The measures renumber after a delete; their dialog is the measures' one.
        auto medidas = Tabla(c.Medidas, 2);
        ambito.Llamadas.clear();
        ambito.Filas = {{"", "a"}, {"", "b"}, {"", "c"}};
        comandos.Anyadir(medidas.get());
        medidas->SetRow(1);
        comandos.Eliminar(medidas.get());
        EXPECT_EQ(medidas->Cells(0, 1) + medidas->Cells(1, 1) + medidas->Cells(0, 2) + medidas->Cells(1, 2), "1b2c");
        EXPECT_EQ(ambito.Llamadas, QStringList({"TFmem2_7 NuevaFila"}));

        // Only the frame's shareholders mark the participant changed (when the rows grow).
        auto capital = Tabla(c.Capital, 4);
        ambito.Llamadas.clear();
        ambito.Filas = {{"Sòcia", "10", "1.000,00", "60,00"}, {"Soci", "5", "500,00", "40,00"}};
        comandos.Anyadir(capital.get());
        const QStringList esperadas = c.Ambito == TAmbitoTabla::Frame
                                          ? QStringList({"TFCapital NuevaFila", "Cambio GridCapital_par"})
                                          : QStringList({"TFCapital NuevaFila"});
        EXPECT_EQ(ambito.Llamadas, esperadas);

        // A table loaded with an empty last row after its data: the add reuses that row, so no empty
        // row is left between data rows.
        auto cargada = Tabla(c.OtrasAyudas, 11);
        cargada->SetRowCount(3);
        for (int col = 0; col < 11; ++col) cargada->SetCells(col, 1, Ayuda("Primer", "1,00")[col]);
        ambito.Filas = {Ayuda("Segon", "2,00")};
        comandos.Anyadir(cargada.get());
        EXPECT_EQ(cargada->RowCount(), 3);
        EXPECT_EQ(cargada->Cells(2, 1) + "|" + cargada->Cells(2, 2), "Primer|Segon");

        // A grid that is none of the scope's tables is left alone.
        auto otra = Tabla("dcd2", 7);
        ambito.Llamadas.clear();
        comandos.Anyadir(otra.get());
        EXPECT_TRUE(ambito.Llamadas.isEmpty());
        EXPECT_EQ(otra->RowCount(), 2);
    }
}

TEST(ComandosDeclaracion, ADialogFactoryThatMakesNoDeclarationDialogIsRefused) {
    auto g = Tabla("mem2_5", 11);
    EXPECT_THROW(EjecutarDialogoDeclaracion(kEditorGridColaboracion, nullptr, nullptr, g.get(), true), std::logic_error);
}
