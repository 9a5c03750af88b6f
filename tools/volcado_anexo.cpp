// A tool, not a test: what the participants' readers produce, dumped for a side-by-side comparison
// of two builds: the participant list and its status check, the submission document, the page set
// (draft, final and without code) and the data document they leave, of the full application as
// written and after edits of its annexes (accented and odd characters, empty fields, another legal
// form, stored names the program never writes). Built with the tests, never run by them:
//     ZERIVA_VOLCADO=antes.txt build/tools/volcado_anexo
// and a build of another revision run the same way gives a file to compare byte by byte.
#include "form/ImpresionCompletaPrueba.h"
#include "form/ReglasZEMVO.h"
#include "form/UParticipantes.h"
#include "framework/ULecturaComponentes.h"
#include "printout/ImpresionPaginas.h"
#include "printout/UTXMLQORVAS.h"
#include "submission/UGeneradorXMLSolicitud.h"
#include "subforms/UFrame_empresas.h"

#include <QFile>

using namespace testing_support;
using namespace impresion_completa;

namespace {

struct VolcadoParticipantes : Completa {};

void Poner(const TXMLAnexoType& a, const QString& nombre, const QString& valor) {
    const TXMLCamposType c = a.Get_Datos_anexo().Get_Campos();
    for (int i = 0; i < c.Count(); ++i)
        if (c.Get_Campo(i).Get_Nombre() == nombre) {
            c.Get_Campo(i).Set_Valor(valor);
            return;
        }
    const TXMLCampoType n = c.Add();
    n.Set_Nombre(nombre);
    n.Set_Valor(valor);
}
void Anyadir(const TXMLAnexoType& a, const QString& nombre, const QString& valor) {
    const TXMLCampoType n = a.Get_Datos_anexo().Get_Campos().Add();
    n.Set_Nombre(nombre);
    n.Set_Valor(valor);
}

QByteArray Lista(TStringAlignGrid* g) {
    QByteArray r;
    for (int f = 0; f < g->RowCount(); ++f) r += g->Rows(f).join(QLatin1Char('|')).toUtf8() + '\n';
    return r;
}

TEST_F(VolcadoParticipantes, WritesWhatTheReadersProduce) {
    const QByteArray destino = qgetenv("ZERIVA_VOLCADO");
    ASSERT_FALSE(destino.isEmpty()) << "ZERIVA_VOLCADO names the file to write";
    MessageRecorder rec(true);
    TFZEMVO* f = Abrir(QStringLiteral("completa"));
    ASSERT_TRUE(f);
    QByteArray salida = "== list on open\n" + Lista(f->Participantes()->empresaspp());

    PrepararImpresion(f);
    ASSERT_FALSE(HasFatalFailure());

    const TLecturaComponentes form(f->Componentes());
    const TLecturaComponentes frame(f->Participantes()->Frame()->Componentes());
    const TTextosPlantillas plantillas = CargarPlantillas(carpeta.file(QStringLiteral("Plantillas/")));
    TTrabajoAparte trabajo;

    auto volcar = [&](const char* titulo) {
        salida += QByteArray("== list ") + titulo + "\n";
        f->Participantes()->CargarListaParticipantes();
        salida += Lista(f->Participantes()->empresaspp());
        salida += QByteArray("== status ") + titulo + "\n";
        f->Participantes()->ComprobarEstadoParticipantes();
        salida += Lista(f->Participantes()->empresaspp());
        QString xml;
        GenerarXMLSolicitud(TOrigenEnvio{.Formulario = form, .Frame = frame, .Raiz = f->Raiz()}, QStringLiteral("C1"), xml);
        BorrarXMLEnvio();
        salida += QByteArray("== xml_envio ") + titulo + "\n" + xml.toUtf8() + "\n";
        const TOrigenImpresion origen = Origen(f, form, frame, trabajo, xml);
        for (const bool borrador : {true, false}) {
            const std::unique_ptr<TXMLQORVAS> paginas =
                GenerarPaginas(plantillas, origen, {.Borrador = borrador, .Codigo = {}, .SinCodigo = false});
            ASSERT_TRUE(paginas);
            salida += QByteArray("== pages ") + titulo + (borrador ? " draft\n" : " final\n") + paginas->generarXML() + "\n";
        }
        const std::unique_ptr<TXMLQORVAS> sin =
            GenerarPaginas(plantillas, origen, {.Borrador = false, .Codigo = QStringLiteral("X9"), .SinCodigo = true});
        salida += QByteArray("== pages ") + titulo + " sincodigo\n" + sin->generarXML() + "\n";
        // What the readers left in the data document (the status check writes a failed status).
        salida += QByteArray("== document ") + titulo + "\n" + f->Documento().toByteArray(1) + "\n";
    };
    volcar("full");

    // Varied annexes: another legal form, size, declarations and status; an extra field; one
    // read only by an exact spelling.
    const QList<QDomElement> anexos = f->Reglas().Compartido().Anexos.Items();
    ASSERT_GE(anexos.size(), 4);
    const TXMLAnexoType a2(anexos[1]), a3(anexos[2]), a4(anexos[3]);
    Poner(a2, QStringLiteral("fitxemppj1"), QStringLiteral("N"));
    Poner(a2, QStringLiteral("fitxemppj2"), QStringLiteral("S"));
    Poner(a2, QStringLiteral("fitxempsoltip"), QStringLiteral("4"));
    Poner(a2, QStringLiteral("fsol2"), QStringLiteral("N"));
    Poner(a2, QStringLiteral("fsol4"), QStringLiteral("N"));
    Poner(a2, QStringLiteral("fsol41"), QStringLiteral("N"));
    Poner(a2, QStringLiteral("dimensio_par"), QStringLiteral("Local"));
    Poner(a3, QStringLiteral("validada"), QStringLiteral("NO"));
    Poner(a3, QStringLiteral("fitxempsoltip"), QString());
    Poner(a3, QStringLiteral("fitxempdadesnom_2"), QStringLiteral("Centre & <3>"));
    Poner(a3, QStringLiteral("fitxempnom"), QStringLiteral("Nom \"ampersand\" & co"));
    Anyadir(a3, QStringLiteral("campnoconegut"), QStringLiteral("X"));
    Poner(a4, QStringLiteral("fitxemppj1"), QStringLiteral("N"));
    Poner(a4, QStringLiteral("fitxemppj2"), QStringLiteral("N"));
    Poner(a4, QStringLiteral("fsoldataimp"), QString());
    Poner(a4, QStringLiteral("fitxempsoltip"), QStringLiteral("1"));
    Poner(TXMLAnexoType(anexos[0]), QStringLiteral("validada"), QStringLiteral("SÍ"));
    // Accented names, empty fields, characters the documents escape or recode.
    ASSERT_GE(anexos.size(), 9);
    const struct {
        int anexo;
        const char* nombre;
        const char* valor;
    } textos[] = {
        {0, "fitxempnom", "Indústries Gràfiques l'Àguila, SL"},
        {0, "fitxempdirecc", "Plaça de l'Àngel, 3 <baixos>"},
        {0, "fitxempmuni", "L'Hospitalet de Llobregat"},
        {1, "fitxempnom", "Cooperativa Pagès & Fills «Çà»"},
        {1, "fitxemnif", ""},
        {2, "fitxemnif", "b1234567x"},
        {5, "fitxempnom", ""},
        {5, "fitxempsigla", "€ ñ ü ß 😀"},
        {6, "fitxempnom", "Tab\tand CR\r\nLF ]]> --"},
        {6, "fmemfeder", "Primera línia\r\nSegona: àèéíòóúïüç"},
        {7, "fitxempnom", "Ñandú Ltd. \"quoted\" 'single'"},
        {7, "validada", ""},
        {8, "fitxempcorreo", "a&b@exemple.cat"},
        {8, "fsol14", ""},
        {8, "fsol15", ""},
        // Declarations answered: these keep their status through the check.
        {0, "fsol14", "S"},
        {0, "fsol17", "S"},
        {7, "fsol15", "S"},
        {7, "fsol16", "S"},
        {3, "fsol14", "S"},
    };
    for (const auto& t : textos) Poner(TXMLAnexoType(anexos[t.anexo]), QString::fromUtf8(t.nombre), QString::fromUtf8(t.valor));
    volcar("varied");

    // Files the program never writes: a repeated name, a name in other letter case.
    ASSERT_GE(anexos.size(), 6);
    Anyadir(TXMLAnexoType(anexos[4]), QStringLiteral("fitxempnom"), QStringLiteral("Repetit"));
    {
        const TXMLCamposType c = TXMLAnexoType(anexos[5]).Get_Datos_anexo().Get_Campos();
        for (int i = 0; i < c.Count(); ++i)
            if (c.Get_Campo(i).Get_Nombre() == QLatin1String("fitxemnif"))
                c.Get_Campo(i).Set_Nombre(QStringLiteral("FITXEMNIF"));
    }
    volcar("odd");

    BorrarCopiasPlantillas(carpeta.file(QStringLiteral("Plantillas/")));
    QFile out(QString::fromLocal8Bit(destino));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(salida);
    out.close();
    Cerrar(f, rec);
}

}  // namespace
