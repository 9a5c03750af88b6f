// The draft of the complete valid application, from the main window's "Generar esborrany" to the
// finished PDF (page set, the three Java steps with the real JVM, clean-up), beside one save of
// the same application.
#include "PrincipalZEMVOPrueba.h"
#include "SolicitudValidaPrueba.h"
#include "test_impresion_entorno.h"

#include "printout/UServiciosImpresion.h"
#include "printout/Uimprimir.h"

#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The main window with the complete valid application open, in a program folder with the shipped
// templates and converter folder; Java is the machine's.
struct SolicitudCompleta : PrincipalZEMVO {
    std::unique_ptr<EntornoImpresion> entorno;
    TImpresionZERIVA impresion;
    TFZEMVO* f = nullptr;

    void TestBody() override {}
    bool Preparar() {
        const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
        if (java.isEmpty()) return false;
        entorno = std::make_unique<EntornoImpresion>(java);
        carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
        solicitud_valida::PrepararCarpeta(carpeta);
        EntornoImpresion::CopiarConversor(carpeta);
        AbrirPrincipal(true);
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("valida")));
        QDir().mkpath(CarpetaSolicitud(QStringLiteral("valida")));
        f = dynamic_cast<TFZEMVO*>(w->AbrirSolicitudPorNombre(QStringLiteral("valida")));
        if (!f) return false;
        plat::setMessageResponder([](const plat::MsgRequest&) { return plat::MsgResult::Ok; });
        solicitud_valida::Omplir(f);
        f->GuardarSolicitud();
        return true;
    }
    ~SolicitudCompleta() override {
        plat::setMessageResponder(nullptr);
        TearDown();
    }
};

void BM_EsborranyCompletDesDeLaOrdre(benchmark::State& st) {
    SolicitudCompleta s;
    if (!s.Preparar()) {
        st.SkipWithError("no java or no form");
        return;
    }
    QAction* borrador = s.w->findChild<QAction*>(QStringLiteral("Borrador"));
    const QString pdf = s.carpeta.file(QStringLiteral("PDF/Esborrany_valida.pdf"));
    for (auto _ : st) {
        // Between two commands the events of the last one settle, as they do before a user's next click.
        st.PauseTiming();
        QFile::remove(pdf);
        (void)QTest::qWaitForWindowActive(s.w.get());  // a window that never activates only slows the round
        st.ResumeTiming();
        borrador->trigger();
        if (!QFile::exists(pdf)) {
            st.SkipWithError("no draft written");
            return;
        }
    }
    st.counters["KB"] = double(QFileInfo(pdf).size()) / 1024;
}

void BM_GuardarSolicitudValidaImpresa(benchmark::State& st) {
    SolicitudCompleta s;
    if (!s.Preparar()) {
        st.SkipWithError("no java or no form");
        return;
    }
    for (auto _ : st) s.f->GuardarSolicitud();
}

}  // namespace

BENCHMARK(BM_EsborranyCompletDesDeLaOrdre)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GuardarSolicitudValidaImpresa)->Unit(benchmark::kMillisecond);
