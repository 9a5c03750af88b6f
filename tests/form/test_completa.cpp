// The realistic full application of the benches (every field filled, every table twenty rows,
// eleven filled participants) in the real main window: it opens and closes without a question, and
// the totals and summaries it opens with are those a recomputation gives.
#include "../../bench/AplicacionCompleta.h"
#include "FormularioZEMVOPrueba.h"
#include "common/UTCrypto.h"
#include "form/ReglasZEMVO.h"
#include "framework/UPaginas.h"
#include "form/UParticipantes.h"

#include <QFile>
#include <QHash>
#include <QLineEdit>

using namespace testing_support;

namespace {

struct AplicacionCompleta : zemvo_prueba::FormularioPrueba {
    void SetUp() override {
        FormularioPrueba::SetUp();
        MessageRecorder escribiendo;  // the template's rules may speak while it is filled
        bench::EscribirAplicacionCompleta(QStringLiteral("completa"));
    }
};

// Every edit's text and every table's cells of the form and of its participant frame.
QHash<QString, QString> Estado(TFZEMVO* f) {
    QHash<QString, QString> r;
    auto anotar = [&](const QList<QObject*>& lista) {
        for (QObject* o : lista) {
            if (auto* e = qobject_cast<QLineEdit*>(o)) r.insert(o->objectName(), e->text());
            else if (auto* g = qobject_cast<TStringAlignGrid*>(o))
                for (int fila = 0; fila < g->RowCount(); ++fila)
                    r.insert(o->objectName() + QLatin1Char('/') + QString::number(fila), g->Rows(fila).join(QLatin1Char('|')));
        }
    };
    anotar(f->Componentes().Lista());
    anotar(f->Participantes()->Frame()->ComponentesFrame().Lista());
    return r;
}

}  // namespace

TEST_F(AplicacionCompleta, OpensAndClosesWithoutAQuestionAndWithItsTotalsComputed) {
    MessageRecorder rec;
    TFZEMVO* f = Abrir(QStringLiteral("completa"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Grid(QStringLiteral("empresaspp"))->RowCount(), bench::kParticipantesCompleta + 2);
    EXPECT_FALSE(f->Reglas().Compartido().ParticipanteModificado);
    EXPECT_TRUE(f->SolicitudSinCambios());

    // Computing the totals and summaries again changes nothing: the open left them complete.
    const QHash<QString, QString> abierta = Estado(f);
    f->TotalesSolicitante();
    f->TotalesParticipante();
    f->ResumenActividades();
    f->TotalesCategorias();
    f->TotalesAnyos();
    const QHash<QString, QString> recalculada = Estado(f);
    for (auto i = abierta.cbegin(); i != abierta.cend(); ++i)
        EXPECT_EQ(recalculada.value(i.key()), i.value()) << i.key().toStdString();
    EXPECT_FALSE(f->Reglas().Compartido().ParticipanteModificado);

    Cerrar(f, rec);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
}

// The full application's file as the program saved it: the quick reading and the digests taken of
// its text give what the general reading and a second serialisation give, laid out as saved and
// indented.
TEST_F(AplicacionCompleta, ItsSavedTextReadsAsTheGeneralReadingReadsIt) {
    QFile fichero(RutaFicheroSolicitud(QStringLiteral("completa")));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QByteArray guardado = TCrypto().DesencriptarStream(fichero.readAll());
    for (const QByteArray& texto : {guardado, QByteArray(guardado).replace("><", ">\n  <")}) {
        SCOPED_TRACE(texto.size());
        QDomDocument rapida;
        ASSERT_TRUE(CargarDocumentoRapido(texto, rapida));
        const QDomDocument general = CargarDocumentoGeneral(texto);
        EXPECT_EQ(TextoFichero(rapida), TextoFichero(general));
        const TLecturaSolicitud l = LeerTextoConHashes(texto);
        const TXMLSolicitudType raiz = GetSolicitud(general);
        QByteArray comparacion;
        EXPECT_EQ(CalcularHashes(raiz, &comparacion), l.Hash);
        EXPECT_FALSE(l.TextoComparacion.isEmpty());
        EXPECT_EQ(l.TextoComparacion, comparacion);
        EXPECT_EQ(TextoFichero(l.Documento), TextoFichero(general));
    }
}

// The first switch to each participant of the full application, by a click on its row of the list
// on the participants page, asks nothing when nothing was edited.
TEST_F(AplicacionCompleta, SwitchingToEveryParticipantWithoutEditsAsksNothing) {
    MessageRecorder rec;  // any box fails the test
    TFZEMVO* f = Abrir(QStringLiteral("completa"));
    ASSERT_TRUE(f);
    f->AdvPageControl1->setCurrentWidget(f->AdvPageControl1->Pagina(QStringLiteral("pagina5")));
    TStringAlignGrid* lista = f->Participantes()->empresaspp();
    for (int fila : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1}) {
        lista->scrollToItem(lista->item(fila, 0));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->CellRect(0, fila).center());
        EXPECT_EQ(f->Reglas().Compartido().FilaParticipante, fila);
        EXPECT_EQ(f->Participantes()->Frame()->Edit(QStringLiteral("fitxempnom"))->text(),
                  QStringLiteral("Empresa %1").arg(fila));
    }
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(f->SolicitudSinCambios());
    Cerrar(f, rec);
}

// The full application saved twice from the form (the second save writes the document in parts
// on several threads): both files hold the one-pass serialiser's text of the document, digest
// included.
TEST_F(AplicacionCompleta, ItsSaveWritesTheOnePassTextOfTheDocument) {
    MessageRecorder rec;
    TFZEMVO* f = Abrir(QStringLiteral("completa"));
    ASSERT_TRUE(f);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        f->GuardarSolicitud();
        QFile fichero(RutaFicheroSolicitud(QStringLiteral("completa")));
        ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
        const QByteArray guardado = TCrypto().DesencriptarStream(fichero.readAll());
        const QDomElement raiz = f->Documento().documentElement();
        EXPECT_EQ(guardado, QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + TextoXML(raiz).toUtf8());
    }
    EXPECT_TRUE(f->SolicitudSinCambios());
    Cerrar(f, rec);
}
