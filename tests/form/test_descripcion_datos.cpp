// What the data description says is read alike by the screen, the page set and the submission
// document: one table's data entry, and the participant's annex fields.
#include "../../bench/AplicacionCompleta.h"
#include "FormularioTablasPrueba.h"
#include "FormularioZEMVOPrueba.h"
#include "ImpresionCompletaPrueba.h"
#include "TestSupport.h"
#include "common/AnexoParticipante.h"
#include "common/DescripcionDatos.h"
#include "form/ReglasZEMVO.h"
#include "form/UParticipantes.h"
#include "framework/ULecturaComponentes.h"
#include "submission/UGeneradorXMLSolicitud.h"
#include "form/ComandosTablas.h"
#include "printout/ImpresionPaginas.h"
#include "printout/UTXMLQORVAS.h"
#include "submission/test_generador_formulario.h"
#include "subforms/DefinicionesTablas.h"
#include "subforms/UFrame_empresas.h"

#include <QSet>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace prueba_envio;

TEST(DescripcionDatos, OneTableEntryDrivesTheScreenThePageSetAndTheSubmission) {
    const TDescripcionTabla& d = datos::dpc;
    ASSERT_EQ(definicion::dpc.Datos, &d);
    const QString nombre = QLatin1String(d.Nombre);
    using R = TColumnasDatos;
    // One staff cost row, each value in the column of its role.
    QStringList fila(int(definicion::dpc.Columnas.size()));
    const auto poner = [&](TRolColumna rol, const char* v) { fila[d.Columnas.*rol] = QString::fromUtf8(v); };
    poner(&R::Persona, "Anna");
    poner(&R::Cargo, "Enginyera");
    poner(&R::Tipo, "I");
    poner(&R::Actividad, "1");
    poner(&R::Horas, "100");
    poner(&R::CosteHora, "30,00");
    poner(&R::Importe, "3.000,00");

    // The screen: each role's column carries its title, and the add command sums the amounts into
    // the table's total field.
    const auto titulo = [&](TRolColumna rol) { return QString::fromUtf8(definicion::dpc.Columnas[d.Columnas.*rol].Titulo); };
    EXPECT_EQ(titulo(&R::Persona), "Nom de la persona");
    EXPECT_EQ(titulo(&R::Tipo), "Tipus despesa");
    EXPECT_EQ(titulo(&R::Actividad), "Activitat");
    EXPECT_EQ(titulo(&R::Horas), "Hores dedicades");
    EXPECT_EQ(titulo(&R::Importe), "Import (€)");
    {
        TempProgramFolder carpeta;
        carpeta.copyFromBuild("libDravik.so");
        TFormularioTablasPrueba f;
        f.edit(QLatin1String(datos::TTipoProyecto::Campo), "R");
        TStringAlignGrid* act = f.grid("act", 7);
        act->SetCells(datos::act.Columnas.Actividad, 1, "1");
        f.grid("per", 5)->SetCells(datos::per.Columnas.Persona, 1, "Anna");
        f.grid(nombre, fila.size());
        f.edit(QLatin1String(d.Total), "0,00");
        TComandosTablas c{f};
        c.Instalar();
        f.FEditor = [&](TStringAlignGrid* g, int) { AnyadirFilaGrid(g, fila); };
        qobject_cast<QAction*>(f.Componente(nombre + "_nuevo"))->trigger();
        EXPECT_EQ(f.texto(QLatin1String(d.Total)), "3.000,00");
    }

    // The page set: the staff member's hours in the activity.
    QStringList persona(5);
    persona[datos::per.Columnas.Persona] = "Anna";
    persona[datos::per.Columnas.HorasAnuales] = "1000";
    const TDedicacion dedicacion = CalcularDedicacion(persona, {"1"}, {fila}, {}, "1");
    ASSERT_EQ(dedicacion.Filas.size(), 1);
    EXPECT_EQ(dedicacion.Filas[0], QStringList({"1", "", "100", "10"}));

    // The submission: the row is a detail of its kind's budget line, each leaf from its role.
    TempProgramFolder carpeta;
    TFormularioMapa form, frame;
    form.Rejilla(nombre, fila.size(), {fila});
    form.Edit("persgensol", "3.000,00");
    QDomDocument documento = DocumentoVacio();
    QString xml;
    GenerarXMLSolicitud(TOrigenEnvio{form, frame, GetSolicitud(documento)}, "C1", xml);
    const QDomElement catcon = Leer(xml)
                                   .documentElement()
                                   .firstChildElement("projecte")
                                   .firstChildElement("empreses")
                                   .firstChildElement()
                                   .firstChildElement("fases")
                                   .firstChildElement("fase")
                                   .firstChildElement("pressupost")
                                   .firstChildElement("catcon");
    const QList<QDomElement> detalles = Elementos(catcon.firstChildElement("detallscostos"), "detallcost");
    ASSERT_EQ(detalles.size(), 1);
    EXPECT_EQ(En(catcon, "categoria"), "Innovació");
    const QDomElement& e = detalles[0];
    EXPECT_EQ(QStringList({En(e, "detallnom"), En(e, "carrec"), En(e, "hores"), En(e, "costhora"), En(e, "detallimport"),
                           En(e, "detallact")}),
              QStringList({"Anna", "Enginyera", "100", "30,00", "3.000,00", "1"}));
}

namespace {

// The names the annex reader was asked for while the readers ran (null: none are kept).
QSet<QString>* g_preguntados = nullptr;
void Anotar(QStringView nombre) {
    if (g_preguntados) g_preguntados->insert(nombre.toString());
}

}  // namespace

// The reader's look-ups, seen where the list, the status check and the submission call them: this
// binary's link sends those calls here first (--wrap, tests/CMakeLists.txt), so that the program
// itself carries no hook. The names are the look-ups' symbols, alike under GCC and Clang.
QString LecturaValor(const TCamposParticipante*, QStringView) __asm__("__real__ZNK19TCamposParticipante5ValorE11QStringView");
QString LecturaValorDescrito(const TCamposParticipante*,
                             TCampoParticipante) __asm__("__real__ZNK19TCamposParticipante5ValorE18TCampoParticipante");
void LecturaBuscar(const TCamposParticipante*, std::span<const TCampoParticipante>, std::span<QDomElement>) __asm__(
    "__real__ZNK19TCamposParticipante6BuscarESt4spanIK18TCampoParticipanteLm18446744073709551615EES0_"
    "I11QDomElementLm18446744073709551615EE");
QString AnotarValor(const TCamposParticipante* c,
                    QStringView nombre) __asm__("__wrap__ZNK19TCamposParticipante5ValorE11QStringView");
QString AnotarValorDescrito(const TCamposParticipante* c,
                            TCampoParticipante campo) __asm__("__wrap__ZNK19TCamposParticipante5ValorE18TCampoParticipante");
void AnotarBuscar(const TCamposParticipante* c, std::span<const TCampoParticipante> campos, std::span<QDomElement> e) __asm__(
    "__wrap__ZNK19TCamposParticipante6BuscarESt4spanIK18TCampoParticipanteLm18446744073709551615EES0_"
    "I11QDomElementLm18446744073709551615EE");

QString AnotarValor(const TCamposParticipante* c, QStringView nombre) {
    Anotar(nombre);
    return LecturaValor(c, nombre);
}
QString AnotarValorDescrito(const TCamposParticipante* c, TCampoParticipante campo) {
    Anotar(QString::fromLatin1(datos::Nombre(campo)));
    return LecturaValorDescrito(c, campo);
}
void AnotarBuscar(const TCamposParticipante* c, std::span<const TCampoParticipante> campos, std::span<QDomElement> e) {
    for (const TCampoParticipante campo : campos) Anotar(QString::fromLatin1(datos::Nombre(campo)));
    LecturaBuscar(c, campos, e);
}

namespace {

struct CamposParticipante : zemvo_prueba::FormularioPrueba {
    void SetUp() override {
        FormularioPrueba::SetUp();
        MessageRecorder escribiendo;  // the template's rules may speak while it is filled
        bench::EscribirAplicacionCompleta(QStringLiteral("completa"), 2);
    }
};

bool EsCampo(ILecturaFormulario::TClase c) {
    using C = ILecturaFormulario::TClase;
    return c == C::Edit || c == C::Memo || c == C::Check || c == C::Combo;
}

}  // namespace

// Every participant field of the data description is a field of the participant frame, and every
// name the list, the status check and the submission ask an annex for, those their rules build
// included, is one the frame has: a name the frame lacks would read as empty and nothing else
// would tell. The page set reads stored names only, testing them against the description's.
TEST_F(CamposParticipante, EveryNameTheReadersAskAnAnnexForIsAFieldOfTheFrame) {
    MessageRecorder rec(true);
    TFZEMVO* f = Abrir(QStringLiteral("completa"));
    ASSERT_TRUE(f);
    const TLecturaComponentes frame(f->Participantes()->Frame()->Componentes());
    // Known: the submission reads an environmental-norm date and the expense of the last two years,
    // which the frame lacks, and writes "-" for them.
    const QStringList conocidos = {QStringLiteral("fdespesa2023"), QStringLiteral("fdespesa2024"),
                                   QStringLiteral("fsoldataimp")};
    QStringList faltan;
    for (int i = 0; i < datos::kNumCamposParticipante; ++i)
        if (const QString n = QString::fromLatin1(datos::kNombresCampoParticipante[i]); !EsCampo(frame.Clase(n))) faltan << n;
    EXPECT_EQ(faltan, QStringList{QStringLiteral("fsoldataimp")});
    faltan.clear();

    // The six budget categories of a research project, and the participants' number checked.
    f->Edit(QLatin1String(datos::TTipoProyecto::Campo))->setText(datos::TTipoProyecto::TextoRDI());
    f->Edit(QLatin1String(datos::TNumeroEmpresas::Campo))->setText(QStringLiteral("2"));
    QSet<QString> preguntados;
    g_preguntados = &preguntados;
    f->Participantes()->CargarListaParticipantes();
    f->Participantes()->ComprobarEstadoParticipantes();
    const TLecturaComponentes form(f->Componentes());
    QString xml;
    GenerarXMLSolicitud(TOrigenEnvio{.Formulario = form, .Frame = frame, .Raiz = f->Raiz()}, QStringLiteral("C1"), xml);
    g_preguntados = nullptr;
    BorrarXMLEnvio();
    ASSERT_FALSE(xml.isEmpty());
    // The description's fields, the budget amounts of six categories, the indicators of seven years.
    EXPECT_GT(preguntados.size(), 300);
    for (const QString& n : preguntados)
        if (!EsCampo(frame.Clase(n))) faltan << n;
    faltan.sort();
    EXPECT_EQ(faltan.join(' ').toStdString(), conocidos.join(' ').toStdString());
    Cerrar(f, rec);
}

namespace {

// The first field of that name as stored, which becomes `nombre` holding `valor`.
void Renombrar(const TXMLCamposType& campos, const QString& de, const QString& nombre, const QString& valor) {
    for (int i = 0; i < campos.Count(); ++i)
        if (campos.Get_Campo(i).Get_Nombre() == de) {
            campos.Get_Campo(i).Set_Nombre(nombre);
            campos.Get_Campo(i).Set_Valor(valor);
            return;
        }
    ADD_FAILURE() << de.toStdString();
}
void Anyadir(const TXMLCamposType& campos, const QString& nombre, const QString& valor) {
    const TXMLCampoType c = campos.Add();
    c.Set_Nombre(nombre);
    c.Set_Valor(valor);
}

}  // namespace

// An annex from elsewhere holds a name twice, the first time in other letter case, another name only
// in other letter case, and a summed amount twice: each name's first field is what the financing
// tables, the activity summaries, the participant list, the submission document, the page set and
// the frame all show.
TEST_F(CamposParticipante, AnAnnexsRepeatedOrDifferentlyCasedFieldShowsItsFirstValueOnEveryRoad) {
    for (int i = 0; i < kNumPlantillas; ++i)
        carpeta.copyFromBuild(QStringLiteral("Plantillas/") + StemPlantilla(TPlantilla(i)) + QStringLiteral(".bd"));
    MessageRecorder rec(true);
    TFZEMVO* f = Abrir(QStringLiteral("completa"));
    ASSERT_TRUE(f);
    f->ResumenActividades();
    const QString difusion = f->Edit(QStringLiteral("viatgentot"))->text();

    // The second participant, which the frame does not show yet.
    const QList<QDomElement> anexos = f->Reglas().Compartido().Anexos.Items();
    ASSERT_EQ(anexos.size(), 2);
    const TXMLCamposType campos = TXMLAnexoType(anexos[1]).Get_Datos_anexo().Get_Campos();
    Renombrar(campos, QStringLiteral("fitxempnom"), QStringLiteral("FitxEmpNom"), QStringLiteral("Primera SL"));
    Anyadir(campos, QStringLiteral("fitxempnom"), QStringLiteral("Segona SL"));
    Renombrar(campos, QStringLiteral("fdespesa2018"), QStringLiteral("FDESPESA2018"), QStringLiteral("4.321,98"));
    Anyadir(campos, QStringLiteral("fdespesa2018"), QStringLiteral("8.765,43"));
    Anyadir(campos, QStringLiteral("Imp7"), QStringLiteral("1.000,00"));

    // The financing tables: the annex at position 1 fills row 3.
    f->TotalesCategorias();
    f->TotalesAnyos();
    EXPECT_EQ(f->Grid(QStringLiteral("dsp"))->Cells(0, 3), "Primera SL");
    EXPECT_EQ(f->Grid(QStringLiteral("plan"))->Cells(0, 3), "Primera SL");
    EXPECT_EQ(f->Grid(QStringLiteral("plan"))->Cells(1, 3), "4.321,98");
    // The summaries count the participant's dissemination once.
    f->ResumenActividades();
    EXPECT_EQ(f->Edit(QStringLiteral("viatgentot"))->text(), difusion);
    // The participant list.
    f->Participantes()->CargarListaParticipantes();
    EXPECT_EQ(f->Participantes()->empresaspp()->Cells(1, 2), "Primera SL");

    // The submission document and the page set.
    const TLecturaComponentes form(f->Componentes());
    const TLecturaComponentes frame(f->Participantes()->Frame()->Componentes());
    QString xml;
    GenerarXMLSolicitud(TOrigenEnvio{.Formulario = form, .Frame = frame, .Raiz = f->Raiz()}, QStringLiteral("C1"), xml);
    BorrarXMLEnvio();
    EXPECT_TRUE(xml.contains(QStringLiteral("Primera SL")));
    EXPECT_TRUE(xml.contains(QStringLiteral("4.321,98")));
    EXPECT_FALSE(xml.contains(QStringLiteral("Segona SL")));
    EXPECT_FALSE(xml.contains(QStringLiteral("8.765,43")));
    const TTextosPlantillas plantillas = CargarPlantillas(carpeta.file(QStringLiteral("Plantillas/")));
    impresion_completa::TTrabajoAparte trabajo;
    const TOrigenImpresion origen = impresion_completa::Origen(f, form, frame, trabajo, xml);
    const std::unique_ptr<TXMLQORVAS> paginas =
        GenerarPaginas(plantillas, origen, {.Borrador = true, .Codigo = {}, .SinCodigo = false});
    BorrarCopiasPlantillas(carpeta.file(QStringLiteral("Plantillas/")));
    ASSERT_TRUE(paginas);
    const QString impreso = paginas->generarXML();
    EXPECT_TRUE(impreso.contains(QStringLiteral("Primera SL")));
    EXPECT_TRUE(impreso.contains(QStringLiteral("4.321,98")));
    EXPECT_FALSE(impreso.contains(QStringLiteral("Segona SL")));
    EXPECT_FALSE(impreso.contains(QStringLiteral("8.765,43")));

    // The frame, last: showing the participant may store it again as the frame holds it.
    f->Participantes()->empresaspp()->SetRow(2);
    f->Participantes()->empresasppClick();
    EXPECT_EQ(f->Participantes()->Frame()->Edit(QStringLiteral("fitxempnom"))->text(), "Primera SL");
    EXPECT_EQ(f->Participantes()->Frame()->Edit(QStringLiteral("fdespesa2018"))->text(), "4.321,98");
    Cerrar(f, rec);
}

// The same annex holding a table twice: the frame shows the first copy, as the totals' index and the
// submission read it; the later copy, loaded over it, showed instead.
TEST_F(CamposParticipante, AnAnnexsTableStoredTwiceShowsItsFirstCopyInTheFrame) {
    MessageRecorder rec(true);
    TFZEMVO* f = Abrir(QStringLiteral("completa"));
    ASSERT_TRUE(f);
    const QList<QDomElement> anexos = f->Reglas().Compartido().Anexos.Items();
    ASSERT_EQ(anexos.size(), 2);
    const TXMLTablasType tablas = TXMLAnexoType(anexos[1]).Get_Datos_anexo().Get_Tablas();
    // The first stored table with a row whose first cell holds text.
    QString id, primera;
    QDomElement copia;
    for (const QDomElement& t : tablas.Items()) {
        const TXMLTablaType tabla(t);
        if (tabla.Get_Filas().Count() == 0) continue;
        primera = tabla.Get_Filas().Get_Fila(0).Get_Columna(0);
        if (primera.isEmpty()) continue;
        id = tabla.Get_Id();
        copia = t.cloneNode(true).toElement();
        break;
    }
    ASSERT_FALSE(id.isEmpty());
    const QDomElement celda =
        TXMLTablaType(copia).Get_Filas().Get_Fila(0).Elemento().firstChildElement(QStringLiteral("columna"));
    celda.firstChild().setNodeValue(QStringLiteral("Còpia posterior"));
    tablas.Elemento().appendChild(copia);

    f->Participantes()->empresaspp()->SetRow(2);
    f->Participantes()->empresasppClick();
    auto* grid = f->Participantes()->Frame()->findChild<TStringAlignGrid*>(id);
    ASSERT_TRUE(grid) << id.toStdString();
    EXPECT_EQ(grid->Cells(0, 1).toStdString(), primera.toStdString()) << id.toStdString();
    Cerrar(f, rec);
}
