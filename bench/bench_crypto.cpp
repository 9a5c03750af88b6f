// Throughput of the file cipher and the text digest, each beside OpenSSL's raw primitive on the
// same buffer, so the cost of our container and chaining shows as the gap between the two.
#include "common/UTCrypto.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace {

const QString kFrase = QStringLiteral("Clau de xifratge de les sol·licituds ZERIVA 2018 ·");

QByteArray buffer(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) b[i] = char((i * 31 + 7) & 0xFF);
    return b;
}

void BM_EncriptarStream(benchmark::State& st) {
    const TCrypto c(kFrase);
    const QByteArray in = buffer(st.range(0));
    for (auto _ : st) benchmark::DoNotOptimize(c.EncriptarStream(in));
    st.SetBytesProcessed(int64_t(st.iterations()) * st.range(0));
}

void BM_DesencriptarStream(benchmark::State& st) {
    const TCrypto c(kFrase);
    const QByteArray box = c.EncriptarStream(buffer(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(c.DesencriptarStream(box));
    st.SetBytesProcessed(int64_t(st.iterations()) * st.range(0));
}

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

BENCHMARK(BM_EncriptarStream)->Arg(kMiB)->Arg(16 * kMiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSSL_AES256CBC_Encrypt)->Arg(kMiB)->Arg(16 * kMiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DesencriptarStream)->Arg(kMiB)->Arg(16 * kMiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSSL_AES256CBC_Decrypt)->Arg(kMiB)->Arg(16 * kMiB)->Unit(benchmark::kMicrosecond);
// The digest pair is memory-bound and the machine shared: the median of five runs stands for each.
BENCHMARK(BM_HashSHA256_Texto)->Arg(kMiB)->Arg(64 * kMiB)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSSL_SHA256)->Arg(kMiB)->Arg(64 * kMiB)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

