// The whole-application check of the application form: its rows, their order, texts, controls
// and table rows, and the two flags it sets.
#include "FormularioZEMVOPrueba.h"
#include "form/ReglasZEMVO.h"

#include "framework/CheckBoxEx.h"
#include "framework/PBEditEx.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>

using namespace zemvo_prueba;
using namespace testing_support;

namespace {

// The rows other than a plain required field's.
std::vector<Fila> SinObligados(const std::vector<Fila>& filas) {
    // Both ends are anchored and the name takes no inner quotes, so a longer message that starts
    // the same way, such as one about the extra data of a person, doesn't match and its row is
    // kept.
    static const QRegularExpression obligado(QStringLiteral("^El camp \"[^\"]*\" no pot estar buit\\.$"));
    std::vector<Fila> r;
    // The row of an empty capital table is worded like a required field's row. It is kept by its
    // control name, since the table's other rule is tested on the same control.
    for (const Fila& f : filas)
        if (!obligado.match(f.mensaje).hasMatch() || f.control == QLatin1String("GridCapital")) r.push_back(f);
    return r;
}

// What one list has that the other lacks, for a readable failure.
std::string Diferencia(const std::vector<Fila>& a, const std::vector<Fila>& b) {
    // Membership decides what is listed, so a repeated row shows only through the counts: {x, x,
    // y} against {x, y} gives "same rows, counts 3 / 2". Lists of one size that differ only in
    // order, or in which row is repeated, give an empty text.
    std::ostringstream o;
    for (const Fila& x : a)
        if (std::find(b.begin(), b.end(), x) == b.end()) o << "+ " << x << "\n";
    for (const Fila& x : b)
        if (std::find(a.begin(), a.end(), x) == a.end()) o << "- " << x << "\n";
    if (o.str().empty() && a.size() != b.size()) o << "same rows, counts " << a.size() << " / " << b.size();
    return o.str();
}

// A failed ASSERT here leaves only this helper, not the calling test, which goes on without the
// text having been set. The control's name is printed to tell which call it was.
void Texto(TFZEMVO* f, const char* nombre, const QString& texto) {
    TPBEditEx* e = f->Edit(QString::fromLatin1(nombre));
    ASSERT_TRUE(e) << nombre;
    e->setText(texto);
}
// setChecked announces a change through toggled and never emits clicked, so only rules tied to the
// state can react to it.
void Marcar(TFZEMVO* f, const char* nombre) {
    auto* c = f->Control<QCheckBox>(QString::fromLatin1(nombre));
    ASSERT_TRUE(c) << nombre;
    c->setChecked(true);
}
// Rows of a table from row 1, one list of cells per row.
void Tabla(TFZEMVO* f, const char* nombre, const std::vector<QStringList>& filas) {
    // Row 0 holds the headings, hence the extra row: two lists give a row count of 3 and the
    // second list lands in row 2. A list shorter than the table writes its first cells only; the
    // remaining ones are not touched.
    TStringAlignGrid* g = f->Grid(QString::fromLatin1(nombre));
    ASSERT_TRUE(g) << nombre;
    g->SetRowCount(int(filas.size()) + 1);
    for (int r = 0; r < int(filas.size()); ++r)
        for (int c = 0; c < filas[r].size(); ++c) g->SetCells(c, r + 1, filas[r][c]);
}

// Opens an application called "prova" for each test and closes it afterwards. A test may put
// another form in f, as long as it closes the old one first, because TearDown closes whatever f
// points to at the end.
struct Validacion : FormularioPrueba {
    TFZEMVO* f = nullptr;
    void SetUp() override {
        FormularioPrueba::SetUp();
        Crear(QStringLiteral("prova"));
        f = Abrir(QStringLiteral("prova"));
        // A fatal failure here skips the test's body but not TearDown, which is why TearDown asks
        // whether f is null.
        ASSERT_TRUE(f);
    }
    void TearDown() override {
        {
            // The inner block ends the recorder's life before the base class takes its own things
            // down.
            MessageRecorder rec(true);
            if (f) Cerrar(f, rec);
        }
        FormularioPrueba::TearDown();
    }
};

}  // namespace

// One application is made wrong in many places at once, so that a single run shows the order of
// the rows as well as their texts. A value changed here can add, drop or move a row of the
// expected list.
TEST_F(Validacion, EachStepWritesItsRowsInOrder) {
    // 2.000,00 requested against 1.000,00 eligible gives the first expected row.
    Texto(f, "solimport", QStringLiteral("2.000,00"));
    Texto(f, "solinvpre", QStringLiteral("1.000,00"));
    Tabla(f, "GridCapital", {{"B1", "SOCI", "Espanya", "99,99"}});
    // Two participants are declared but the list has one company, as the "<nova empresa>" row
    // doesn't count as one. That company is "No validada", which gives the row for participant
    // "1".
    Texto(f, "dadgnemp", QStringLiteral("2"));
    Tabla(f, "empresaspp", {{"B11111111", "SOCI SA", "No validada"}, {"<nova empresa>", "<nova empresa>", ""}});
    // The row about unsaved data of a new company needs both things: the "<nova empresa>" row,
    // here row 2, as the current one, and the participant marked as modified.
    f->Grid(QStringLiteral("empresaspp"))->SetRow(2);
    f->Reglas().Compartido().ParticipanteModificado = true;
    Texto(f, "totcostsub", QStringLiteral("0,00"));
    Texto(f, "despesatotalanys", QStringLiteral("100,00"));
    // The cell is written directly because Tabla would also set the table's row count.
    f->Grid(QStringLiteral("dsp"))->SetCells(9, 1, QStringLiteral("200,00"));
    // The entries count from 0 and the message from 1: the false in second place is reported as
    // activity 2.
    f->Reglas().Compartido().ActividadConGasto = {true, false};
    Texto(f, "a1", QStringLiteral("10,00"));
    Texto(f, "a2", QStringLiteral("0,00"));
    // A value is put in beforehand so that the empty text expected at the end shows that the check
    // clears the flag, and not merely that nobody filled it in.
    Texto(f, "C_710", QStringLiteral("1"));
    Marcar(f, "prop1");
    Texto(f, "dginiral", QStringLiteral("01/01/2019"));
    Texto(f, "dgfinral", QStringLiteral("31/12/2019"));
    // The activity starts a month before the project (01/12/2018 against 01/01/2019) and ends a
    // day after it (01/01/2020 against 31/12/2019), so both date rules give their row.
    Tabla(f, "act", {{"1", "Disseny", "01/12/2018", "01/01/2020"}});
    Marcar(f, "sol2");
    Marcar(f, "sol4");
    Marcar(f, "sol43");
    // Only the first two cells are filled in, so the three columns after them each give a row for
    // Anna, with her table row 1. She is in neither cost table, which adds the row asking for a
    // breakdown.
    Tabla(f, "per", {{"Anna", "Enginyera"}});
    // Joan here and Pere in the next table have costs but no role and no entry in the staff table.
    // Their role rows therefore carry -1, having no staff row to point to.
    Tabla(f, "dpc", {{"Joan", "", "", "1"}});
    Tabla(f, "dpcp", {{"Pere", "", "", "2"}});
    Texto(f, "ruta", QStringLiteral("C:\\docs\\memoria.pdf"));

    // The common ending of Anna's three rows; the field's name is put before it.
    const char* const persona = " de les dades addicionals de la persona \"Anna\" no pot estar buit.";
    // The last value of each entry is the table row the message points to, or -1 when it points to
    // none. The order is part of what is tested.
    const std::vector<Fila> esperadas = {
        {"L'import sol·licitat no pot ser superior al consignat al camp \"cost subvencionable previst\"", "solimport", -1},
        {"Ha de reomplir el quadre de la distribució del capital fins que s'especifiqui el 100% de participació.",
         "GridCapital", -1},
        {"S'ha introduït un nombre d'empreses participants diferent al que s'ha consignat al camp \"nombre d'empreses "
         "participants\" de la pàgina 3.",
         "dadgnemp", -1},
        {"El pressupost subvencionable del projecte ha de ser més gran que zero.", "a1", -1},
        {"El import consignat al camp \"Total despesa subvencionable per anys\" ha de ser igual al cost subvencionable total "
         "del sol·licitant",
         "despesatotalanys", -1},
        {"Com a mínim ha de consignar per l'activitat 2 una despesa dins dels diferents desglossaments de les despeses del "
         "sol·licitant i/o participant",
         "gridResumActivitats", -1},
        {"No s'ha validat l'entitat participant número \"1\"", "empresaspp", -1},
        {"Ha emplenat dades d'una nova empresa que no han estat guardades. Revise aquestes dades.", "empresaspp", -1},
        {"Ha d'introduir almenys les dades corresponents al desenvolupament d'un prototipus o planta pilot", "prop1", -1},
        {"La data d'inici de l'activitat 1 no pot ser anterior a la data d'inici del projecte", "BitBtn1", -1},
        {"La data d'acabament de l'activitat 1 no pot ser posterior a la data d'acabament del projecte.", "BitBtn1", -1},
        {"Ha d'introduir almenys un ajut rebut/sol·licitat dins del quadre \"Full adjunt de la declaració de les ajudes "
         "rebudes/sol·licitades per a les mateixes despeses\"",
         "mem2_5", -1},
        {"Ha d'introduir almenys un mitjà adoptat dins del \"Full adjunt de la declaració dels mitjans adoptats  per prevenir "
         "i detectar casos d'assetjament sexual i d'assetjament per raó de sexe en el cas de disposar d'una plantilla igual o "
         "superior a 25 treballadors\"",
         "mesura1", -1},
        {"Ha d'introduir almenys una declaració responsable dins del \"Full adjunt del qüestionari ane\"", "respsol1", -1},
        {QStringLiteral("El camp \"nova contractació\"") + persona, "per", 1},
        {QStringLiteral("El camp \"total d'hores anuals\"") + persona, "per", 1},
        {QStringLiteral("El camp \"breu curriculum vitae\"") + persona, "per", 1},
        {"Ha d'introduir almenys un desglossament per al personal intern Anna.", "dpc", -1},
        {"Ha d'introduir el rol en l'activitat 1 de les despesses de personal propi per a les dades addicionals de la persona "
         "Joan.",
         "per", -1},
        {"Ha d'introduir el rol en l'activitat 2 de les despesses de personal de gestió per a les dades addicionals de la "
         "persona Pere.",
         "per", -1},
        {"El arxiu C:\\docs\\memoria.pdf no es troba al directori de treball.", "ruta", -1},
    };
    // The many fields left empty would each add a row, so those are taken out before comparing.
    const std::vector<Fila> filas = SinObligados(Validar(f));
    EXPECT_EQ(filas, esperadas);
    // Names each position that differs, since the comparison above prints the two long lists
    // whole. The loop runs to the longer list's size and shows an empty row where the shorter one
    // has ended.
    for (size_t i = 0; i < std::max(filas.size(), esperadas.size()); ++i)
        if (i >= filas.size() || i >= esperadas.size() || !(filas[i] == esperadas[i]))
            ADD_FAILURE() << i << ": " << (i < filas.size() ? filas[i] : Fila{}) << " / "
                          << (i < esperadas.size() ? esperadas[i] : Fila{});
    // The flags follow the amounts whatever else is wrong, and the staff table names its columns.
    EXPECT_EQ(f->Edit(QStringLiteral("C_700"))->text(), "1");
    EXPECT_EQ(f->Edit(QStringLiteral("C_710"))->text(), "");
    // Cells takes the column first and then the row, so these are the headings of columns 2 to 4,
    // the ones Anna's row left empty.
    TStringAlignGrid* per = f->Grid(QStringLiteral("per"));
    EXPECT_EQ(per->Cells(2, 0), "Nova contractació");
    EXPECT_EQ(per->Cells(3, 0), "Hores anuals totals");
    EXPECT_EQ(per->Cells(4, 0), "Breu curriculum vitae");
}

// One change on an application gives exactly its row more (or fewer) than before.
TEST_F(Validacion, SingleRulesGiveExactlyTheirRow) {
    // Each case is judged against the rows of an untouched application: the result must be those
    // rows without menos, plus mas. An empty mas and menos means that the change must alter
    // nothing.
    struct Caso {
        const char* nombre;
        std::function<void(TFZEMVO*)> cambio;
        std::vector<Fila> mas;    // rows the change adds
        std::vector<Fila> menos;  // rows the change removes
    };
    const Fila capitalVacio{"El camp \"distribució de capital\" no pot estar buit.", "GridCapital", -1};
    const Fila cien{"Ha de reomplir el quadre de la distribució del capital fins que s'especifiqui el 100% de participació.",
                    "GridCapital", -1};
    const Fila nemp{
        "S'ha introduït un nombre d'empreses participants diferent al que s'ha consignat al camp \"nombre "
        "d'empreses participants\" de la pàgina 3.",
        "dadgnemp", -1};
    const Fila adjuntar{"El camp \"adjuntar memòria\" dins de la pestanya \"Memòria\" no pot estar buit.", "bt_ruta", -1};
    const Caso casos[] = {
        {"capital al 100%",
         [](TFZEMVO* f) {
             // 60,00 and 40,00 add up to exactly 100, so the row of the empty table goes and no
             // other takes its place.
             Tabla(f, "GridCapital", {{"A", "X", "Y", "60,00"}, {"B", "X", "Y", "40,00"}});
         },
         {},
         {capitalVacio}},
        {"capital al 99,99%",
         [](TFZEMVO* f) {
             // 59,99 and 40,00 make 99,99: one hundredth short is already reported, now as an
             // incomplete table and no longer as an empty one.
             Tabla(f, "GridCapital", {{"A", "X", "Y", "59,99"}, {"B", "X", "Y", "40,00"}});
         },
         {cien},
         {capitalVacio}},
        {"dos participants declarats i dos a la llista",
         [](TFZEMVO* f) {
             Texto(f, "dadgnemp", "2");
             // Two companies and the "<nova empresa>" row make three rows, yet they agree with the
             // 2 declared, because that last row is not counted.
             Tabla(f, "empresaspp",
                   {{"B1", "U", "Validada"}, {"B2", "D", "Validada"}, {"<nova empresa>", "<nova empresa>", ""}});
         },
         {},
         {{"El camp \"nombre d'empreses participants\" no pot estar buit.", "dadgnemp", -1}}},
        {"dos declarats i un a la llista",
         [](TFZEMVO* f) {
             Texto(f, "dadgnemp", "2");
             Tabla(f, "empresaspp", {{"B1", "U", "Validada"}, {"<nova empresa>", "<nova empresa>", ""}});
         },
         {nemp},
         {{"El camp \"nombre d'empreses participants\" no pot estar buit.", "dadgnemp", -1}}},
        {"participant sense validar",
         [](TFZEMVO* f) {
             Tabla(f, "empresaspp",
                   {{"B1", "U", "Validada"}, {"B2", "D", "No validada"}, {"<nova empresa>", "<nova empresa>", ""}});
         },
         {{"No s'ha validat l'entitat participant número \"2\"", "empresaspp", -1}},
         {}},
        {"participant sense estat",
         [](TFZEMVO* f) {
             // An empty state gives no row, unlike "No validada" in the case before.
             Tabla(f, "empresaspp", {{"B1", "U", ""}, {"<nova empresa>", "<nova empresa>", ""}});
         },
         {},
         {}},
        {"memòria que no és a la carpeta",
         [](TFZEMVO* f) { Texto(f, "ruta", "memoria.pdf"); },
         {{"El arxiu memoria.pdf no es troba al directori de treball.", "ruta", -1}},
         {adjuntar}},
        {"persona que només és a la gestió",
         [](TFZEMVO* f) {
             // Anna has no row in dpc, but her row in dpcp is enough to avoid the one asking for a
             // breakdown. All her cells are filled in and she has a role for activity 1, so
             // nothing is added.
             Tabla(f, "per", {{"Anna", "E", "S", "1.000", "CV"}});
             Tabla(f, "dpcp", {{"Anna", "", "", "1"}});
             Tabla(f, "rolActivitatGes", {{"1", "Anna", "Directora"}});
         },
         {},
         {}},
    };
    // Taken before any change, on the application SetUp opened. The cases run on others made by
    // the same Crear.
    const std::vector<Fila> base = Validar(f);
    // These two rows are what several cases expect to disappear. Were they not in the base,
    // removing them would prove nothing, so the test stops here.
    ASSERT_NE(std::find(base.begin(), base.end(), capitalVacio), base.end());
    ASSERT_NE(std::find(base.begin(), base.end(), adjuntar), base.end());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            // The open form is closed before f is given the next one; otherwise nothing would
            // close it, as TearDown sees only the last.
            MessageRecorder cierre(true);
            Cerrar(f, cierre);
        }
        Crear(QStringLiteral("cas"));
        f = Abrir(QStringLiteral("cas"));
        c.cambio(f);
        std::vector<Fila> esperadas;
        // Keeps the base's order, which the final comparison also demands.
        for (const Fila& x : base)
            if (std::find(c.menos.begin(), c.menos.end(), x) == c.menos.end()) esperadas.push_back(x);
        std::vector<Fila> filas = Validar(f);
        // Each added row is looked for anywhere, so its position is not tested here. Only one copy
        // is taken out: a row written twice leaves the second behind and the final comparison
        // fails.
        for (const Fila& x : c.mas) {
            auto it = std::find(filas.begin(), filas.end(), x);
            EXPECT_NE(it, filas.end()) << x;
            // EXPECT_NE doesn't stop the test, and erasing end() would be undefined behaviour.
            if (it != filas.end()) filas.erase(it);
        }
        EXPECT_TRUE(filas == esperadas) << Diferencia(filas, esperadas);
    }
}

// Text that is no number must become a row like any other finding, not an exception that would end
// the whole check.
TEST_F(Validacion, ANumberOfParticipantsThatIsNoNumberIsARowOfItsField) {
    Texto(f, "dadgnemp", QStringLiteral("dos"));
    std::vector<Fila> filas;
    EXPECT_NO_THROW(filas = Validar(f));
    const std::vector<Fila> nemp = {
        {"El valor del camp \"nombre d'empreses participants\" no és vàlid. Ha d'introduir un "
         "nombre enter. Per exemple: 123",
         "dadgnemp", -1}};
    // The whole list for this field is compared, so a second row on it, such as the one for a
    // differing number of participants, would fail the test.
    std::vector<Fila> deNemp;
    std::copy_if(filas.begin(), filas.end(), std::back_inserter(deNemp), [](const Fila& x) { return x.control == "dadgnemp"; });
    EXPECT_EQ(deNemp, nemp);
    // With a thousands point only the number of rows is fixed, exactly one, and not which message
    // it carries.
    Texto(f, "dadgnemp", QStringLiteral("1.000"));
    filas = Validar(f);
    EXPECT_EQ(std::count_if(filas.begin(), filas.end(), [](const Fila& x) { return x.control == "dadgnemp"; }), 1);
}

// The staff rows of the check with several people, cost rows and roles: names and activities are
// matched exactly (case and blanks count), a name found twice selects its first row, and the rows
// keep the order of the staff table, then of each cost table.
TEST_F(Validacion, StaffRowsMatchNamesExactlyAndKeepTheTablesOrder) {
    // "Pere " ends in a blank, and Anna, anna and ANNA are three different people. The second
    // "Anna", in row 5, is there to show that her messages point to row 1.
    Tabla(f, "per",
          {{"Anna", "Cap", "S", "1.720", "CV"},
           {"anna", "Tec", "N", "800", "CV"},
           {"Pere ", "T", "", "1.000", ""},
           {"Joan", "G", "S", "", "CV"},
           {"Anna", "X", "S", "10", "CV"},
           {"ANNA", "Y", "N", "5", "CV"}});
    // The last cell is the activity. " 1" with a blank is not activity 1, so that row lacks a role
    // although Anna has one for "1". Marta is not on the staff but has her role for activity 3,
    // and so gives no row.
    Tabla(f, "dpc",
          {{"Anna", "", "", "1"},
           {"Anna", "", "", "2"},
           {"Pere", "", "", "1"},
           {"Anna", "", "", "1"},
           {"Marta", "", "", "3"},
           {"anna", "", "", "1"},
           {"Anna", "", "", " 1"}});
    // Anna has a role for activity 1 in rolActivitat, but the rows of this table are looked up in
    // rolActivitatGes alone, so hers is still missing.
    Tabla(f, "dpcp", {{"Joan", "", "", "1"}, {"Joan", "", "", "2"}, {"Anna", "", "", "1"}});
    // A role left empty counts as none, which gives Anna's row for activity 2; "pere" does not
    // serve for the "Pere" of the cost table.
    Tabla(f, "rolActivitat",
          {{"1", "Anna", "Cap"}, {"2", "Anna", ""}, {"1", "pere", "X"}, {"3", "Marta", "R"}, {"2", "Joan", "G"}});
    Tabla(f, "rolActivitatGes", {{"1", "Joan", "G"}, {"2", "Joan ", "G"}});

    const auto dato = [](const char* campo, const char* nombre, int fila) {
        return Fila{QStringLiteral("El camp \"") + QString::fromUtf8(campo) +
                        QStringLiteral("\" de les dades addicionals de la persona \"") + QString::fromUtf8(nombre) +
                        QStringLiteral("\" no pot estar buit."),
                    "per", fila};
    };
    const auto desglose = [](const char* nombre) {
        return Fila{QStringLiteral("Ha d'introduir almenys un desglossament per al personal intern ") +
                        QString::fromUtf8(nombre) + QStringLiteral("."),
                    "dpc", -1};
    };
    // The gestion flag picks the wording for the cost table concerned. The row is the first one on
    // the staff with exactly that name, or -1 if there is none.
    const auto rol = [](const char* actividad, bool gestion, const char* nombre, int fila) {
        return Fila{QStringLiteral("Ha d'introduir el rol en l'activitat ") + QString::fromUtf8(actividad) +
                        (gestion ? QStringLiteral(" de les despesses de personal de gestió")
                                 : QStringLiteral(" de les despesses de personal propi")) +
                        QStringLiteral(" per a les dades addicionals de la persona ") + QString::fromUtf8(nombre) +
                        QStringLiteral("."),
                    "per", fila};
    };
    // The staff come first, each person's empty fields followed by the missing breakdown, then the
    // roles of dpc and those of dpcp. "Pere" gets -1 because the staff table only has "Pere " with
    // its blank.
    const std::vector<Fila> esperadas = {
        dato("nova contractació", "Pere ", 3),
        dato("breu curriculum vitae", "Pere ", 3),
        desglose("Pere "),
        dato("total d'hores anuals", "Joan", 4),
        desglose("ANNA"),
        rol("2", false, "Anna", 1),
        rol("1", false, "Pere", -1),
        rol("1", false, "anna", 2),
        rol(" 1", false, "Anna", 1),
        rol("2", true, "Joan", 4),
        rol("1", true, "Anna", 1),
    };
    std::vector<Fila> filas;
    // The other rules' rows are left out and the order is kept. The breakdown message lacks the
    // phrase the other staff rows share, so it is recognised by its beginning.
    for (const Fila& x : Validar(f))
        if (x.mensaje.contains(QStringLiteral("dades addicionals de la persona")) ||
            x.mensaje.startsWith(QStringLiteral("Ha d'introduir almenys un desglossament")))
            filas.push_back(x);
    // The first comparison prints just the rows that differ. The second prints both lists, which
    // is needed when only the order is wrong and Diferencia has nothing to show.
    EXPECT_TRUE(filas == esperadas) << Diferencia(filas, esperadas);
    EXPECT_EQ(filas, esperadas);
}
