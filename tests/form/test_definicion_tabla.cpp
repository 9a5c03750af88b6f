// A table driven by its definition alone: a small definition on a test form gives the grid its
// columns, its drawing, its add command's preconditions and editor, and its total.
#include "FormularioTablasPrueba.h"
#include "TestSupport.h"
#include "form/ComandosTablas.h"
#include "framework/UDibujoTablas.h"
#include "framework/UTablaControles.h"
#include "subforms/UEditoresFila.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using plat::MsgResult;

namespace {

// A row editor of two columns, the kind a table's definition names.
class TEditorProva : public TFEditorFila {
public:
    explicit TEditorProva(QWidget* parent) : TFEditorFila(parent, QStringLiteral("Concepte"), QStringLiteral("Dades")) {
        concepte = CampoTexto(
            {.nombre = "concepte", .etiqueta = "Concepte:", .obligado = true, .nombreCampo = "Concepte", .longitud = 40});
        import = CampoImporte({.nombre = "import",
                               .etiqueta = "Import (€):",
                               .obligado = true,
                               .nombreCampo = "Import",
                               .longitud = 13,
                               .enter = TTeclaEnter::Aceptar});
        Columnas({concepte, import}, TIdFila::Vacio);
        OrdenObligados({concepte, import});
        FocoAceptar(concepte);
    }
    TPBEditEx* concepte;
    TPBEditEx* import;
};

const TEditorTabla kEditorProva{"TEditorProva", &CrearEditor<TEditorProva>};
constexpr TColumnaTabla kColumnesProva[] = {{"Concepte", 240}, {"Import (€)", 90}};
const QColor kVerd(40, 180, 90);
const TAjustesDibujo kDibujoProva = [] {
    TAjustesDibujo a;
    a.FuenteDatos = QStringLiteral("Arial");
    a.Derecha = Columnas({1});
    a.Seleccion = kVerd;
    return a;
}();
const TDescripcionTabla kDatosProva{.Nombre = "prova", .Columnas = {.Importe = 1}, .Total = "totalprova"};
const TDefinicionTabla kProva{.Datos = &kDatosProva,
                              .Columnas = kColumnesProva,
                              .Dibujo = &kDibujoProva,
                              .Editor = &kEditorProva,
                              .Precondiciones = pcActividad | pcPersonal,
                              .Personal = "equip",
                              .Caption = "Conceptes de prova",
                              .Gesto = TGestoTabla::Enter};
const TDefinicionTabla* const kDefinicions[] = {&kProva};

const QString kActivitats = "Per tal de poder introduir aquest quadre, primerament cal que consigni l'apartat \"Activitats\"";
const QString kPersonal =
    "Per tal de poder introduir aquest quadre, primerament cal que consigni l'apartat \"Personal intern\"";

// The test form, whose editors are made by their factories as the application form makes them.
class TFormularioProva : public TFormularioTablasPrueba {
public:
    void AbrirEditorTabla(const TEditorTabla& e, TStringAlignGrid* g, int modo, const QString& caption) override {
        FLlamadas << QString("%1 %2 %3").arg(QLatin1String(e.Clase), g->objectName()).arg(modo);
        EjecutarEditorFila(e, this, nullptr, g, modo, caption);
    }
};

// Fills the editor's fields and accepts.
void Omplir(QDialog* d, const QString& concepte, const QString& import) {
    auto* e = dynamic_cast<TEditorProva*>(d);
    ASSERT_NE(e, nullptr);
    e->concepte->setText(concepte);
    e->import->setText(import);
    e->Aceptar->trigger();
}

}  // namespace

TEST(DefinicionTabla, DrivesColumnsDrawingAddPreconditionsAndTotal) {
    TempProgramFolder carpeta;
    carpeta.copyFromBuild("libDravik.so");
    TFormularioProva f;
    f.grid("act", 7);
    f.grid("equip", 2);
    f.edit("totalprova");

    // Built from its row, which names no count of columns: the definition gives it.
    QWidget caja;
    TConstructorControles constructor([&f](QObject* o, const TFilaControl&) { f.anyadir(o); });
    const TFilaControl files[] = {
        {.Nombre = "prova", .Tipo = TTipoControl::Grid, .Caption = "Prova", .Banderas = bfSinBarra, .Tabla = &kProva}};
    constructor.Construir(&caja, files);
    auto* g = qobject_cast<TStringAlignGrid*>(constructor.Componente("prova"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(DefinicionDe(g), &kProva);
    EXPECT_EQ(g->ColCount(), 2);

    TComandosTablas comandos(f, kDefinicions);
    comandos.Instalar();
    comandos.TitulosGrids();
    tablas::InstalarDibujos(f, kDefinicions);
    EXPECT_EQ(g->Rows(0), QStringList({"Concepte", "Import (€)", "ID"}));
    EXPECT_EQ(g->ColWidths(0), 240);
    EXPECT_EQ(g->ColWidths(1), 90);
    EXPECT_EQ(f.texto("totalprova"), "0,00");
    ASSERT_NE(TDibujoTablas::De(g), nullptr);

    // The add command asks first for what the definition names, in the order of its bits.
    auto* nou = qobject_cast<QAction*>(f.Componente("prova_nuevo", TAmbitoTabla::Formulario));
    ASSERT_NE(nou, nullptr);
    {
        MessageRecorder msgs;
        msgs.answer(MsgResult::Ok);
        msgs.answer(MsgResult::Ok);
        nou->trigger();
        tablas::Grid(f, "act")->SetCells(0, 1, "1");
        nou->trigger();
        EXPECT_EQ(msgs.texts(), QStringList({kActivitats, kPersonal}));
    }
    EXPECT_TRUE(f.FLlamadas.isEmpty());

    // Then its editor, made by its factory under the definition's caption; the amounts add up into
    // the total field.
    tablas::Grid(f, "equip")->SetCells(0, 1, "Anna");
    ModalDriver modal;
    QString titol;
    modal.then([&titol](QDialog* d) {
        titol = d->windowTitle();
        Omplir(d, "Lloguer", "12,50");
        Omplir(d, "Transport", "7,25");
        static_cast<TFEditorFila*>(d)->Cancelar->trigger();
    });
    nou->trigger();
    EXPECT_EQ(modal.count(), 1);
    EXPECT_EQ(titol, "Conceptes de prova");
    EXPECT_EQ(g->Rows(1), QStringList({"Lloguer", "12,50", ""}));
    EXPECT_EQ(g->Rows(2), QStringList({"Transport", "7,25", ""}));
    EXPECT_EQ(f.texto("totalprova"), "19,75");
    EXPECT_EQ(f.FLlamadas, QStringList({"TEditorProva prova 0", "TotalesSolicitante", "ResumenActividades"}));

    // Enter, the definition's gesture, edits the selected row.
    f.FLlamadas.clear();
    modal.then([](QDialog* d) {
        auto* e = dynamic_cast<TEditorProva*>(d);
        ASSERT_NE(e, nullptr);
        e->import->setText("20,00");
        e->Aceptar->trigger();
    });
    caja.resize(500, 300);
    caja.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caja));
    g->SetRow(2);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(modal.count(), 2);
    EXPECT_EQ(g->Rows(2), QStringList({"Transport", "20,00", ""}));
    EXPECT_EQ(f.texto("totalprova"), "32,50");
    EXPECT_EQ(f.FLlamadas.value(0), "TEditorProva prova 1");

    // Drawn by the definition's scheme: the selected row on its colour, the amount right-aligned.
    const QImage im = g->viewport()->grab().toImage();
    const QRect nom = g->CellRect(0, 2), import = g->CellRect(1, 2), altre = g->CellRect(0, 1);
    EXPECT_EQ(QColor(im.pixel(nom.center().x(), nom.bottom() - 1)), kVerd);
    EXPECT_EQ(QColor(im.pixel(altre.center().x(), altre.bottom() - 1)), QColor(Qt::white));
    int tinta = -1;
    for (int x = import.left(); x < import.right(); ++x)
        for (int y = import.top() + 1; y < import.bottom() - 1; ++y)
            if (QColor(im.pixel(x, y)) != kVerd && x > tinta) tinta = x;
    EXPECT_GT(tinta, import.center().x());
}
