// Throughput of the file cipher and the text digest, each beside OpenSSL's raw primitive on the
// same buffer, so the cost of our container and chaining shows as the gap between the two.
#include "BenchComun.h"
#include "common/UTCrypto.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <vector>
#include <benchmark/benchmark.h>
#include <cstring>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace {

const QString kFrase = QStringLiteral("Clau de xifratge de les sol·licituds ZERIVA 2018 ·");

QByteArray buffer(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) b[i] = char((i * 31 + 7) & 0xFF);
    return b;
}

// Our cipher into a new buffer each call (the form that returns its result).
void BM_Cifrar_Nuevo(benchmark::State& st) {
    const TCrypto c(kFrase);
    const QByteArray in = buffer(st.range(0));
    for (auto _ : st) benchmark::DoNotOptimize(c.EncriptarStream(in));
    st.SetBytesProcessed(int64_t(st.iterations()) * st.range(0));
}

void BM_Descifrar_Nuevo(benchmark::State& st) {
    const TCrypto c(kFrase);
    const QByteArray box = c.EncriptarStream(buffer(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(c.DesencriptarStream(box));
    st.SetBytesProcessed(int64_t(st.iterations()) * st.range(0));
}

// Raw OpenSSL doing what any reader or writer of the container must do for each one, and no more:
// (to encipher) 24 random bytes of salt and vector, the key digest of salt and passphrase, and
// AES-256-CBC over the text, with its contexts made once and its output in a buffer it reuses, or
// in a new one each call.
struct TContenedorCrudo {
    const QByteArray frase = kFrase.toLatin1();
    EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    EVP_MD* sha = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~TContenedorCrudo() {
        EVP_MD_CTX_free(md);
        EVP_CIPHER_CTX_free(ctx);
        EVP_MD_free(sha);
        EVP_CIPHER_free(aes);
    }
    // One container of `in` (salt and vector first, then n bytes) into `out`, of the same size.
    void Paso(const QByteArray& in, QByteArray& out, bool cifrar) {
        auto* o = reinterpret_cast<unsigned char*>(out.data());
        unsigned char salt[TCrypto::kCabecera];
        if (cifrar) RAND_bytes(salt, sizeof salt);
        else std::memcpy(salt, in.constData(), sizeof salt);
        unsigned char key[32];
        unsigned int kl = 0;
        EVP_DigestInit_ex(md, sha, nullptr);
        EVP_DigestUpdate(md, salt, TCrypto::kSalt);
        EVP_DigestUpdate(md, frase.constData(), size_t(frase.size()));
        EVP_DigestFinal_ex(md, key, &kl);
        int len = 0;
        EVP_CipherInit_ex(ctx, aes, nullptr, key, salt + TCrypto::kSalt, cifrar ? 1 : 0);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_CipherUpdate(ctx, o + TCrypto::kCabecera, &len,
                         reinterpret_cast<const unsigned char*>(in.constData()) + TCrypto::kCabecera,
                         int(in.size() - TCrypto::kCabecera));
        EVP_CipherFinal_ex(ctx, o, &len);
    }
};

void rawContenedor(benchmark::State& st, bool cifrar, bool nuevo) {
    const QByteArray in = buffer(st.range(0) + TCrypto::kCabecera);
    QByteArray out(in.size(), Qt::Uninitialized);
    TContenedorCrudo crudo;
    for (auto _ : st) {
        if (nuevo) out = QByteArray(in.size(), Qt::Uninitialized);
        crudo.Paso(in, out, cifrar);
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * st.range(0));
}
void BM_OpenSSL_Cifrar_Nuevo(benchmark::State& st) { rawContenedor(st, true, true); }
void BM_OpenSSL_Descifrar_Nuevo(benchmark::State& st) { rawContenedor(st, false, true); }

// Our cipher in the form the save, the open and the ini files call (a new container returned each
// call) beside the raw container work into a new buffer each call, in turn, in rounds of as many
// calls as make about 20 ms: the machine's slow spells fall on both alike. Each figure is the
// median of its rounds, per call.
void Alternado(benchmark::State& st, bool cifrar) {
    const int64_t n = st.range(0);
    const TCrypto c(kFrase);
    const QByteArray plano = buffer(n);
    const QByteArray caja = c.EncriptarStream(plano);
    const QByteArray& entrada = cifrar ? plano : caja;
    QByteArray nuestra, cruda;
    const QByteArray crudaEntrada = cifrar ? buffer(n + TCrypto::kCabecera) : caja;
    TContenedorCrudo crudo;
    const int veces = int(std::max<int64_t>(1, (int64_t(20) << 20) / std::max<int64_t>(n, 1) * (cifrar ? 1 : 6)));
    const int rondas = n >= (int64_t(64) << 20) ? 7 : 15;
    std::vector<double> a, b;
    for (auto _ : st) {
        for (int r = 0; r < rondas; ++r) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < veces; ++i) {
                nuestra = cifrar ? c.EncriptarStream(entrada) : c.DesencriptarStream(entrada);
                benchmark::DoNotOptimize(nuestra.data());
            }
            a.push_back(double(t.nsecsElapsed()) / 1e6 / veces);
            t.start();
            for (int i = 0; i < veces; ++i) {
                cruda = QByteArray(n + TCrypto::kCabecera, Qt::Uninitialized);
                crudo.Paso(crudaEntrada, cruda, cifrar);
                benchmark::DoNotOptimize(cruda.data());
            }
            b.push_back(double(t.nsecsElapsed()) / 1e6 / veces);
        }
    }
    auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    st.counters["ms_nuestro"] = mediana(a);
    st.counters["ms_openssl"] = mediana(b);
}
void BM_Cifrar_Alternado(benchmark::State& st) { Alternado(st, true); }
void BM_Descifrar_Alternado(benchmark::State& st) { Alternado(st, false); }

// OpenSSL's AES-256-CBC alone, on the same length, into a preallocated buffer.
void rawCbc(benchmark::State& st, int enc) {
    const QByteArray in = buffer(st.range(0));
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    const unsigned char key[32] = {1, 2, 3}, iv[16] = {4, 5, 6};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : st) {
        int len = 0;
        EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv, enc);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                         reinterpret_cast<const unsigned char*>(in.constData()), int(in.size()));
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    st.SetBytesProcessed(int64_t(st.iterations()) * st.range(0));
}
void BM_OpenSSL_AES256CBC_Encrypt(benchmark::State& st) { rawCbc(st, 1); }
void BM_OpenSSL_AES256CBC_Decrypt(benchmark::State& st) { rawCbc(st, 0); }

// A text of n characters of the kind the digests see: Catalan words, amounts and the euro sign.
QString texto(qsizetype n) {
    const QString line = QStringLiteral("Sol·licitud de l'empresa, projecte de R+D col·laboratiu 12.345,67 €\n");
    QString t;
    t.reserve(n + line.size());
    while (t.size() < n) t += line;
    t.truncate(n);
    return t;
}

void BM_HashSHA256_Texto(benchmark::State& st) {
    const QString t = texto(st.range(0));
    for (auto _ : st) benchmark::DoNotOptimize(TCrypto::HashSHA256(t));
    st.SetBytesProcessed(int64_t(st.iterations()) * t.size());
}

void BM_OpenSSL_SHA256(benchmark::State& st) {
    const QByteArray b = buffer(st.range(0));
    unsigned char md[32];
    for (auto _ : st) {
        SHA256(reinterpret_cast<const unsigned char*>(b.constData()), size_t(b.size()), md);
        benchmark::DoNotOptimize(md);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * b.size());
}

constexpr int64_t kMiB = 1 << 20;

}  // namespace

// The cipher's pairs at every size from 1 KiB to 256 MiB.
void Tamanyos(benchmark::internal::Benchmark* b) {
    for (int64_t n : bench::kTamanyosCifrado) b->Arg(n);
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Cifrar_Alternado)->Apply(Tamanyos);
BENCHMARK(BM_Descifrar_Alternado)->Apply(Tamanyos);
BENCHMARK(BM_Cifrar_Nuevo)->Arg(64 * kMiB)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSSL_Cifrar_Nuevo)->Arg(64 * kMiB)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Descifrar_Nuevo)->Arg(64 * kMiB)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSSL_Descifrar_Nuevo)
    ->Arg(64 * kMiB)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSSL_AES256CBC_Encrypt)
    ->Arg(64 * kMiB)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSSL_AES256CBC_Decrypt)
    ->Arg(64 * kMiB)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
// The digest pair is memory-bound and the machine shared: the median of five runs stands for each.
BENCHMARK(BM_HashSHA256_Texto)
    ->Arg(kMiB)
    ->Arg(64 * kMiB)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSSL_SHA256)
    ->Arg(kMiB)
    ->Arg(64 * kMiB)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
