// The indicator computation of the applicant's budget (7 computed edits, 231 cumulative edits over
// 33 indicators and 7 years), once and twelve times (the applicant and eleven participants; the
// participant frame's own computation is not there yet, so the applicant's stands in for each),
// beside one save of the same application with eleven participant annexes.
#include "common/FicheroDatos.h"
#include "form/ReglasZEMVO.h"
#include "form/Indicadores.h"
#include "form/UZEMVO.h"
#include "framework/PBEditEx.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kNombre = QStringLiteral("indicadors");
constexpr int kParticipantes = 11;
constexpr int kCamposAnexo = 600;

struct TEntornoIndicadores {
    QTemporaryDir dir;
    std::unique_ptr<TFZEMVO> f;
    bool par = false;

    TEntornoIndicadores() {
        plat::setProgramFolder(dir.path());
        QDir().mkpath(dir.path() + QStringLiteral("/Sol·licituds/") + kNombre);
        QDomDocument doc = DocumentoVacio();
        const TXMLSolicitudType raiz = GetSolicitud(doc);
        EscribirCabeceraNueva(raiz);
        for (int p = 1; p <= kParticipantes; ++p) {
            const TXMLAnexoType a = raiz.Get_Datos().Get_Anexos().Add();
            a.Set_Id(QString::number(p));
            const TXMLCamposType campos = a.Get_Datos_anexo().Get_Campos();
            for (int i = 0; i < kCamposAnexo; ++i) {
                const TXMLCampoType c = campos.Add();
                c.Set_Nombre(QStringLiteral("fitxempcamp%1").arg(i));
                c.Set_Valor(QStringLiteral("Valor %1 del participant %2").arg(i).arg(p));
            }
        }
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(kNombre));
        f = std::make_unique<TFZEMVO>();
        f->AbrirSolicitud(kNombre);
        Omplir();
    }
    // The form would outlive the application object (this environment is static): it is left to
    // the end of the process instead of being freed without one.
    ~TEntornoIndicadores() { (void)f.release(); }
    // Every input edit of every year filled with a value its kind takes; each call changes the 2017
    // values so that every cumulative edit is written again.
    void Omplir() {
        par = !par;
        for (const indicadores::TIndicador& ind : indicadores::Tabla())
            for (int y = indicadores::kPrimerAnyo; y <= indicadores::kUltimoAnyo; ++y) {
                TPBEditEx* e = f->Edit(indicadores::NombreEntrada(ind.Numero, y));
                if (!e || !e->isEnabled()) continue;
                const bool canvia = y == indicadores::kPrimerAnyo && par;
                switch (ind.Tipo) {
                case indicadores::TTipo::Bandera: e->setText(canvia ? QStringLiteral("1") : QStringLiteral("0")); break;
                case indicadores::TTipo::Cero: e->setText(QStringLiteral("0")); break;
                case indicadores::TTipo::Uno: e->setText(QStringLiteral("1")); break;
                default: e->setText(canvia ? QStringLiteral("1.250,50") : QStringLiteral("300,00")); break;
                }
            }
    }
};

TEntornoIndicadores& Entorno() {
    static TEntornoIndicadores e;
    return e;
}

void BM_CalcularIndicadoresSolicitante(benchmark::State& st) {
    TEntornoIndicadores& e = Entorno();
    for (auto _ : st) {
        st.PauseTiming();
        e.Omplir();
        st.ResumeTiming();
        e.f->Reglas().Indicadores().CalcularIndicadores();
    }
}
BENCHMARK(BM_CalcularIndicadoresSolicitante)->Unit(benchmark::kMillisecond);

void BM_CalcularIndicadoresSolicitanteYOnceParticipantes(benchmark::State& st) {
    TEntornoIndicadores& e = Entorno();
    for (auto _ : st) {
        for (int i = 0; i <= kParticipantes; ++i) {
            st.PauseTiming();
            e.Omplir();
            st.ResumeTiming();
            e.f->Reglas().Indicadores().CalcularIndicadores();
        }
    }
}
BENCHMARK(BM_CalcularIndicadoresSolicitanteYOnceParticipantes)->Unit(benchmark::kMillisecond);

// The reference: one save of the same application and its eleven annexes.
void BM_GuardarAplicacionOnceParticipantes(benchmark::State& st) {
    TEntornoIndicadores& e = Entorno();
    for (auto _ : st) e.f->GuardarSolicitud();
}
BENCHMARK(BM_GuardarAplicacionOnceParticipantes)->Unit(benchmark::kMillisecond);

}  // namespace
