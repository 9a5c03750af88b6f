// The component names the page set and the submission document read by text: over the real form
// and its participant frame, with the full application open, every name they ask for is one the
// form or the frame has. A name either lacks reads as empty and nothing else would tell.
#include "ImpresionCompletaPrueba.h"
#include "form/UParticipantes.h"
#include "framework/ULecturaComponentes.h"
#include "printout/ImpresionPaginas.h"
#include "printout/UTXMLQORVAS.h"
#include "submission/UGeneradorXMLSolicitud.h"
#include "subforms/UFrame_empresas.h"

#include <QSet>

using namespace testing_support;
using namespace impresion_completa;

namespace {

// A reader that passes every call on and notes each name the underlying one does not know.
class TLecturaEstricta : public ILecturaFormulario {
public:
    TLecturaEstricta(const ILecturaFormulario& lectura, QString origen) : L(lectura), Origen(std::move(origen)) {}

    TClase Clase(const QString& n) const override { return Nota(n).Clase(n); }
    QStringList Nombres() const override { return L.Nombres(); }
    QString Texto(const QString& n) const override { return Nota(n).Texto(n); }
    bool Importe(const QString& n) const override { return Nota(n).Importe(n); }
    bool Marcado(const QString& n) const override { return Nota(n).Marcado(n); }
    QString TextoCombo(const QString& n) const override { return Nota(n).TextoCombo(n); }
    QStringList ElementosCombo(const QString& n) const override { return Nota(n).ElementosCombo(n); }
    QStringList Lineas(const QString& n) const override { return Nota(n).Lineas(n); }
    int Tag(const QString& n) const override { return Nota(n).Tag(n); }
    int Filas(const QString& n) const override { return Nota(n).Filas(n); }
    int Columnas(const QString& n) const override { return Nota(n).Columnas(n); }
    QString Celda(const QString& n, int c, int f) const override { return Nota(n).Celda(n, c, f); }
    QList<QStringList> FilasCuerpo(const QString& n) const override { return Nota(n).FilasCuerpo(n); }

    // "origin: name" for every unknown name asked for, sorted.
    QStringList Desconocidos() const {
        QStringList r(FDesconocidos.cbegin(), FDesconocidos.cend());
        r.sort();
        return r;
    }

private:
    const ILecturaFormulario& Nota(const QString& n) const {
        if (L.Clase(n) == TClase::Ninguna) FDesconocidos.insert(Origen + QStringLiteral(": ") + n);
        return L;
    }
    const ILecturaFormulario& L;
    const QString Origen;
    mutable QSet<QString> FDesconocidos;
};

struct NombresLeidos : Completa {};

TEST_F(NombresLeidos, ThePageSetAndTheSubmissionAskOnlyForNamesTheFormAndTheFrameHave) {
    MessageRecorder rec(true);
    TFZEMVO* f = Abrir(QStringLiteral("completa"));
    ASSERT_TRUE(f);
    PrepararImpresion(f);
    ASSERT_FALSE(HasFatalFailure());
    const TLecturaComponentes lecturaForm(f->Componentes());
    const TLecturaComponentes lecturaFrame(f->Participantes()->Frame()->Componentes());
    const TLecturaEstricta form(lecturaForm, QStringLiteral("form"));
    const TLecturaEstricta frame(lecturaFrame, QStringLiteral("frame"));

    // The submission document: the applicant from the form, the participants from the annexes.
    QString xml;
    GenerarXMLSolicitud(TOrigenEnvio{.Formulario = form, .Frame = frame, .Raiz = f->Raiz()}, QStringLiteral("C1"), xml);
    BorrarXMLEnvio();
    ASSERT_FALSE(xml.isEmpty());

    // The page set, draft and final, every participant's pages with it.
    const TTextosPlantillas plantillas = CargarPlantillas(carpeta.file(QStringLiteral("Plantillas/")));
    TTrabajoAparte trabajo;
    const TOrigenImpresion origen = Origen(f, form, frame, trabajo, xml);
    for (const bool borrador : {true, false}) {
        const std::unique_ptr<TXMLQORVAS> paginas =
            GenerarPaginas(plantillas, origen, {.Borrador = borrador, .Codigo = {}, .SinCodigo = false});
        ASSERT_TRUE(paginas);
    }
    BorrarCopiasPlantillas(carpeta.file(QStringLiteral("Plantillas/")));

    // Known: the submission's yearly indicators run to 2024, the form's expense fields to 2022;
    // the last two years' eligible expense is written as "-".
    const QStringList conocidos = {QStringLiteral("form: despesa2023"), QStringLiteral("form: despesa2024")};
    EXPECT_EQ(form.Desconocidos().join(QLatin1Char('\n')).toStdString(), conocidos.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(frame.Desconocidos().join(QLatin1Char('\n')).toStdString(), "");
    Cerrar(f, rec);
}

}  // namespace
