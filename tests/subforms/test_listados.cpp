// The list-file reader and the lists loaded at start-up.
#include "ListasPrueba.h"
#include "TestSupport.h"
#include "subforms/UListados.h"
#include "subforms/UListadosInicio.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace listas_prueba;

// Follows a list from raw bytes to what the program shows. The splitting functions get their input
// directly, while the loading tests first set up files in a temporary program folder and then load
// them by name. A failed load is seen either as an exception, from CargarListado, or as a recorded
// message, from IniciarListados and LeerListadoOAvisar. The start-up tests share the global lists
// ListaIAE, ListaCNAE and ListaCodisSIC, so each must load them before reading them.
TEST(LectorListados, LinesAsTheOldToolkitReadThem) {
    struct Caso {
        QByteArray texto;
        QStringList lineas;
    };
    const Caso casos[] = {
        {"", {}},
        {"Codi\tMes", {"Codi\tMes"}},
        {"Codi\tMes\r\n", {"Codi\tMes"}},                                    // a final break starts no line
        {"H\r\n01\tGener\r\n02\tFebrer", {"H", "01\tGener", "02\tFebrer"}},  // nor is the last one lost
        {"H\r\na\r\n\r\nb\r\n", {"H", "a", "", "b"}},
        {"H\r\na\r\n\r\n", {"H", "a", ""}},
        {"H\na\r\nb\rc", {"H", "a", "b", "c"}},
        {"H\r\nMar\xE7\t\x80\r\n", {"H", QStringLiteral("Març\t€")}},  // Windows-1252
    };
    for (const Caso& c : casos) EXPECT_EQ(LineasDeTexto(c.texto), c.lineas) << c.texto.toStdString();
}

TEST(LectorListados, EntriesStopAtTheLastOrTheLineBeforeIt) {
    // The break after "fi" adds no line, so "fi" is the last of four. HastaUltima drops only the
    // heading and gives three entries; HastaPenultima drops "fi" as well and gives two.
    const QByteArray texto = "H\r\na\r\nb\r\nfi\r\n";
    EXPECT_EQ(LineasDeListado(texto, FinListado::HastaUltima), (QStringList{"a", "b", "fi"}));
    EXPECT_EQ(LineasDeListado(texto, FinListado::HastaPenultima), (QStringList{"a", "b"}));
    // A picker list of its heading and one further line has no entry.
    EXPECT_TRUE(LineasDeListado("H\r\na\r\n", FinListado::HastaPenultima).isEmpty());
    // Here the heading is also the last line, so taking one line off each end of a single line
    // must still give an empty list.
    EXPECT_TRUE(LineasDeListado("H\r\n", FinListado::HastaPenultima).isEmpty());
    EXPECT_TRUE(LineasDeListado("", FinListado::HastaUltima).isEmpty());
}

TEST(LectorListados, DividirLinea) {
    struct Caso {
        QString linea, codigo, descripcion;
    };
    const Caso casos[] = {
        {"8111\tServeis integrals", "8111", "Serveis integrals"},
        {"sense tabulador", "", "sense tabulador"},
        {"", "", ""},
        {"1\ta\tb", "1", "a\tb"},
    };
    for (const Caso& c : casos) {
        // Both outputs start filled to show that DividirLinea overwrites them even with nothing:
        // "sense tabulador" has no TAB, so codigo must go from "x" to empty.
        QString codigo = "x", descripcion = "y";
        DividirLinea(codigo, descripcion, c.linea);
        EXPECT_EQ(codigo, c.codigo);
        EXPECT_EQ(descripcion, c.descripcion);
    }
}

TEST(CargarListado, EntriesWithTheirTrailingBlankAndNoPlainCopy) {
    TempProgramFolder carpeta;
    // Heading, a code line, a line without TAB, a blank line, and a last line without a break.
    EscribirListado(carpeta, "cnae", "Codi\tActivitat\r\n8111\tServeis integrals\r\nsense tab\r\n\r\n9999\tÚltima");
    EscribirListado(carpeta, "buida", "Codi\tActivitat\r\n");
    // The old entry must vanish. Were the file's four entries appended to it, the size below would
    // be 5.
    L_registros lista{{"vell", "vell"}};
    CargarListado(lista, "cnae");
    ASSERT_EQ(lista.size(), 4u);
    EXPECT_EQ(lista[0].codigo, "8111 ");
    EXPECT_EQ(lista[0].descripcion, "Serveis integrals ");
    // A line without TAB is all description; its code is empty and gets just the trailing blank.
    // The blank line after it is kept as an entry in the same way.
    EXPECT_EQ(lista[1].codigo, " ");
    EXPECT_EQ(lista[1].descripcion, "sense tab ");
    EXPECT_EQ(lista[2].codigo, " ");
    EXPECT_EQ(lista[2].descripcion, " ");
    EXPECT_EQ(lista[3].codigo, "9999 ");
    EXPECT_EQ(lista[3].descripcion, QStringLiteral("Última "));

    CargarListado(lista, "buida");
    EXPECT_TRUE(lista.empty());
    EXPECT_EQ(FicherosDeListados(carpeta), (QStringList{"buida.bd", "cnae.bd"}));
}

TEST(CargarListado, MissingOrUndecipherableFileRaisesTheFileError) {
    TempProgramFolder carpeta;
    carpeta.write("Llistats/curt.bd", "massa curt");  // shorter than salt and vector
    // One file is there but holds 10 bytes where salt and vector alone take 24; the other does not
    // exist. Both must end in the same error text, which names the file.
    for (const QString& nombre : {QStringLiteral("curt"), QStringLiteral("noexisteix")}) {
        L_registros lista{{"vell", "vell"}};
        try {
            CargarListado(lista, nombre);
            ADD_FAILURE() << "no error for " << nombre.toStdString();
        } catch (const EErrorListado& e) {
            EXPECT_EQ(e.Texto(),
                      QStringLiteral("No es pot obrir el fitxer \"%1\".").arg(carpeta.file("Llistats/" + nombre + ".bd")));
        }
        // The old entry is gone even though the load failed, so a caller that catches the error
        // holds no entries from an earlier load.
        EXPECT_TRUE(lista.empty());
    }
}

TEST(CargarListadosInicio, LoadsTheThreeListsInAnyLetterCase) {
    TempProgramFolder carpeta;
    // Letter case is swapped against the other start-up tests, which write IAE98 and cnae. On a
    // case-sensitive file system the names must therefore be looked up without regard to case.
    EscribirListado(carpeta, "iae98", Lineas({"Epígraf\tActivitat", "1\tActivitats empresarials", "659.1\tComerç"}));
    EscribirListado(carpeta, "CNAE", Lineas({"Codi\tActivitat", "6201\tProgramació"}));
    EscribirListado(carpeta, "CodisSIC", Lineas({"Codi\tDescripció", "12\tMatemàtiques", "12.03\tCiència dels ordinadors"}));
    MessageRecorder rec;
    ASSERT_TRUE(IniciarListados());
    EXPECT_TRUE(rec.shown().empty());
    ASSERT_EQ(ListaIAE.size(), 2u);
    EXPECT_EQ(ListaIAE[0].codigo, "1 ");
    EXPECT_EQ(ListaIAE[1].descripcion, QStringLiteral("Comerç "));
    ASSERT_EQ(ListaCNAE.size(), 1u);
    ASSERT_EQ(ListaCodisSIC.size(), 2u);  // start-up lists keep their last line
    EXPECT_EQ(ListaCodisSIC[1].codigo, "12.03 ");
    EXPECT_EQ(FicherosDeListados(carpeta), (QStringList{"CNAE.bd", "CodisSIC.bd", "iae98.bd"}));
}

TEST(CargarListadosInicio, AListThatFailsToDecipherStopsTheStartWithTheFileError) {
    TempProgramFolder carpeta;
    EscribirListado(carpeta, "IAE98", Lineas({"Epígraf\tActivitat", "1\tActivitats empresarials"}));
    // Three bytes cannot hold the 24 of salt and vector. The other two lists are good, so the one
    // message must name cnae.bd.
    carpeta.write("Llistats/cnae.bd", QByteArray("\x01\x02\x03", 3));
    EscribirListado(carpeta, "CodisSIC", Lineas({"Codi\tDescripció", "12\tMatemàtiques"}));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    EXPECT_FALSE(IniciarListados());
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Error);
    EXPECT_EQ(rec.shown()[0].text, QStringLiteral("No es pot obrir el fitxer \"%1\".").arg(carpeta.file("Llistats/cnae.bd")));
    // Nothing is shown before the program ends.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(FicherosDeListados(carpeta), (QStringList{"CodisSIC.bd", "IAE98.bd", "cnae.bd"}));
}

TEST(CargarListadosInicio, LoadedOnAThreadTheListsOrTheFileErrorComeOutAsWithoutOne) {
    TempProgramFolder carpeta;
    EscribirListado(carpeta, "IAE98", Lineas({"Epígraf\tActivitat", "1\tActivitats empresarials"}));
    EscribirListado(carpeta, "cnae", Lineas({"Codi\tActivitat", "6201\tProgramació"}));
    EscribirListado(carpeta, "CodisSIC", Lineas({"Codi\tDescripció", "12\tMatemàtiques"}));
    {
        MessageRecorder rec;
        std::future<void> enCurso = EmpezarListados();
        ASSERT_TRUE(enCurso.valid());
        ASSERT_TRUE(IniciarListados(enCurso));
        EXPECT_TRUE(rec.shown().empty());
        ASSERT_EQ(ListaCNAE.size(), 1u);
        EXPECT_EQ(ListaCNAE[0].descripcion, QStringLiteral("Programació "));
        EXPECT_EQ(ListaCodisSIC.size(), 1u);
    }
    carpeta.write("Llistats/CodisSIC.bd", QByteArray("\x01\x02\x03", 3));
    {
        MessageRecorder rec;
        rec.answer(plat::MsgResult::Ok);
        std::future<void> enCurso = EmpezarListados();
        EXPECT_FALSE(IniciarListados(enCurso));
        ASSERT_EQ(rec.shown().size(), 1u);
        EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Error);
        EXPECT_EQ(rec.shown()[0].text,
                  QStringLiteral("No es pot obrir el fitxer \"%1\".").arg(carpeta.file("Llistats/CodisSIC.bd")));
    }
    // No load started: the lists are loaded there and then.
    std::future<void> ninguna;
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    // A default-constructed future is not valid() and must not be waited on, so IniciarListados
    // has to load by itself. CodisSIC.bd is still spoilt from the step before, and the single
    // error message shows that a load really took place.
    EXPECT_FALSE(IniciarListados(ninguna));
    EXPECT_EQ(rec.shown().size(), 1u);
}

TEST(LeerListadoOAvisar, APickerListThatCannotBeReadShowsTheFileErrorAndGivesNoLines) {
    TempProgramFolder carpeta;
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    // Starts as true so that the check below proves LeerListadoOAvisar wrote false to it.
    bool leido = true;
    EXPECT_TRUE(LeerListadoOAvisar("mesos", FinListado::HastaPenultima, &leido).isEmpty());
    EXPECT_FALSE(leido);
    ASSERT_EQ(rec.texts(),
              QStringList{QStringLiteral("No es pot obrir el fitxer \"%1\".").arg(carpeta.file("Llistats/mesos.bd"))});
}
