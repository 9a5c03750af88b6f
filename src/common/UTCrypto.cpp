#include "common/UTCrypto.h"

#include "platform/CodePage.h"
#include "platform/EscrituraAtomica.h"
#include "platform/Settings.h"

#include <QFile>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr int kBlock = 16;
// EVP takes int lengths; larger texts are fed in slices of this size (a multiple of the block).
constexpr qsizetype kSlice = qsizetype(1) << 26;

[[noreturn]] void fallo(const char* what) {
    std::string msg = what;
    const unsigned long e = ERR_get_error();
    if (e != 0) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        msg += ": ";
        msg += buf;
    }
    ERR_clear_error();
    throw std::runtime_error(msg);
}

// The algorithms, fetched once, and one set of contexts per thread, reused from call to call: making
// and fetching them costs more than the cipher itself on a text of a few kilobytes. A context's key
// schedule is cleansed when its thread ends.
struct Contextos {
    EVP_CIPHER* aesCbc = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    EVP_CIPHER* aesEcb = EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);
    EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    EVP_CIPHER_CTX* cbc = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* ecb = EVP_CIPHER_CTX_new();
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Contextos() {
        EVP_MD_CTX_free(md);
        EVP_CIPHER_CTX_free(ecb);
        EVP_CIPHER_CTX_free(cbc);
        EVP_MD_free(sha256);
        EVP_CIPHER_free(aesEcb);
        EVP_CIPHER_free(aesCbc);
    }
};

Contextos& contextos() {
    thread_local Contextos c;
    return c;
}

// A context that already holds its algorithm is only given a new key and vector: naming the
// algorithm again resets and rebuilds the whole context, which costs as much as the cipher of a
// kilobyte.
const EVP_CIPHER* algoritmo(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cifrado) {
    return EVP_CIPHER_CTX_get0_cipher(ctx) == cifrado ? nullptr : cifrado;
}

// Key material that is wiped when it goes out of scope.
struct Clave {
    unsigned char k[32];
    ~Clave() { OPENSSL_cleanse(k, sizeof k); }
};

// The thread's contexts are looked up once per container and handed down.
void derivarClave(Contextos& c, const char* salt, const QByteArray& frase, Clave& out) {
    if (!c.md || !c.sha256) fallo("No s'ha pogut crear el resum");
    unsigned int len = 0;
    const bool ok = EVP_DigestInit_ex(c.md, c.sha256, nullptr) == 1 && EVP_DigestUpdate(c.md, salt, TCrypto::kSalt) == 1 &&
                    EVP_DigestUpdate(c.md, frase.constData(), size_t(frase.size())) == 1 &&
                    EVP_DigestFinal_ex(c.md, out.k, &len) == 1;
    if (!ok || len != 32) fallo("No s'ha pogut derivar la clau");
}

// CBC over the whole blocks of [in, in+n) (n a multiple of 16) into out.
void cbc(Contextos& c, const Clave& key, const unsigned char* iv, bool enc, const unsigned char* in, qsizetype n,
         unsigned char* out) {
    if (n == 0) return;
    EVP_CIPHER_CTX* ctx = c.cbc;
    if (!ctx || !c.aesCbc || EVP_CipherInit_ex(ctx, algoritmo(ctx, c.aesCbc), nullptr, key.k, iv, enc ? 1 : 0) != 1)
        fallo("No s'ha pogut iniciar el xifratge");
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    for (qsizetype done = 0; done < n;) {
        const int part = int(std::min(kSlice, n - done));
        int outl = 0;
        if (EVP_CipherUpdate(ctx, out + done, &outl, in + done, part) != 1 || outl != part) fallo("Error de xifratge");
        done += part;
    }
    int fin = 0;
    unsigned char tail[kBlock];
    if (EVP_CipherFinal_ex(ctx, tail, &fin) != 1 || fin != 0) fallo("Error de xifratge");
}

// AES-256 of one block (the keystream of a final partial block).
void bloque(Contextos& c, const Clave& key, const unsigned char* in, unsigned char* out) {
    EVP_CIPHER_CTX* ctx = c.ecb;
    int outl = 0;
    if (!ctx || !c.aesEcb || EVP_EncryptInit_ex(ctx, algoritmo(ctx, c.aesEcb), nullptr, key.k, nullptr) != 1)
        fallo("No s'ha pogut iniciar el xifratge");
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    if (EVP_EncryptUpdate(ctx, out, &outl, in, kBlock) != 1 || outl != kBlock) fallo("Error de xifratge");
}

// Both directions of the final partial block: XOR with AES(previous ciphertext block or vector).
void parcial(Contextos& c, const Clave& key, const unsigned char* encadenado, const unsigned char* in, int r,
             unsigned char* out) {
    unsigned char ks[kBlock];
    bloque(c, key, encadenado, ks);
    for (int i = 0; i < r; ++i) out[i] = in[i] ^ ks[i];
    OPENSSL_cleanse(ks, sizeof ks);
}

QString hex(const unsigned char* d, unsigned int n) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(d), int(n)).toHex().toUpper());
}

QString digest(const EVP_MD* md, const QByteArray& bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), out, &len, md, nullptr) != 1) fallo("Error de resum");
    return hex(out, len);
}

QByteArray leer(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("No s'ha pogut obrir el fitxer " + path + ": " + f.errorString()).toStdString());
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error(("No s'ha pogut llegir el fitxer " + path + ": " + f.errorString()).toStdString());
    return data;
}

}  // namespace

TCrypto::TCrypto() : TCrypto(plat::passphrase()) {}

TCrypto::TCrypto(const QString& passphrase) : clave_(plat::toCp1252(passphrase)) {}

TCrypto::~TCrypto() {
    if (!clave_.isEmpty()) OPENSSL_cleanse(clave_.data(), size_t(clave_.size()));
}

QByteArray TCrypto::cifrar(const QByteArray& entrada) const {
    QByteArray out(kCabecera + entrada.size(), Qt::Uninitialized);
    cifrar(entrada, out);
    return out;
}

void TCrypto::cifrar(const QByteArray& entrada, QByteArray& out) const {
    const qsizetype L = entrada.size();
    out.resize(kCabecera + L);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (RAND_bytes(o, kCabecera) != 1) fallo("No s'han pogut generar bytes aleatoris");
    Contextos& ctx = contextos();
    Clave key;
    derivarClave(ctx, out.constData(), clave_, key);
    const unsigned char* iv = o + kSalt;
    const auto* in = reinterpret_cast<const unsigned char*>(entrada.constData());
    const qsizetype whole = L - L % kBlock;
    cbc(ctx, key, iv, true, in, whole, o + kCabecera);
    if (const int r = int(L % kBlock)) {
        const unsigned char* prev = whole ? o + kCabecera + whole - kBlock : iv;
        parcial(ctx, key, prev, in + whole, r, o + kCabecera + whole);
    }
}

QByteArray TCrypto::descifrar(const QByteArray& entrada) const {
    QByteArray out(std::max<qsizetype>(0, entrada.size() - kCabecera), Qt::Uninitialized);
    descifrar(entrada, out);
    return out;
}

void TCrypto::descifrar(const QByteArray& entrada, QByteArray& out) const {
    if (entrada.size() < kCabecera)
        throw std::runtime_error("El contenidor xifrat és massa curt: " + std::to_string(entrada.size()) + " bytes");
    const qsizetype L = entrada.size() - kCabecera;
    Contextos& ctx = contextos();
    Clave key;
    derivarClave(ctx, entrada.constData(), clave_, key);
    const auto* c = reinterpret_cast<const unsigned char*>(entrada.constData());
    const unsigned char* iv = c + kSalt;
    const unsigned char* in = c + kCabecera;
    out.resize(L);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const qsizetype whole = L - L % kBlock;
    cbc(ctx, key, iv, false, in, whole, o);
    if (const int r = int(L % kBlock)) {
        const unsigned char* prev = whole ? in + whole - kBlock : iv;
        parcial(ctx, key, prev, in + whole, r, o + whole);
    }
}

QByteArray TCrypto::EncriptarStream(const QByteArray& entrada) const { return cifrar(entrada); }

void TCrypto::EncriptarStream(const QByteArray& entrada, QByteArray& salida) const {
    if (&entrada == &salida) {
        salida = cifrar(entrada);
        return;
    }
    cifrar(entrada, salida);
}

QByteArray TCrypto::DesencriptarInicio(const QByteArray& entrada) const {
    if (entrada.size() < kCabecera)
        throw std::runtime_error("El contenidor xifrat és massa curt: " + std::to_string(entrada.size()) + " bytes");
    const qsizetype whole = (entrada.size() - kCabecera) / kBlock * kBlock;
    Contextos& ctx = contextos();
    Clave key;
    derivarClave(ctx, entrada.constData(), clave_, key);
    const auto* c = reinterpret_cast<const unsigned char*>(entrada.constData());
    QByteArray out(whole, Qt::Uninitialized);
    cbc(ctx, key, c + kSalt, false, c + kCabecera, whole, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

QByteArray TCrypto::DesencriptarStream(const QByteArray& entrada) const { return descifrar(entrada); }

void TCrypto::DesencriptarStream(const QByteArray& entrada, QByteArray& salida) const {
    if (&entrada == &salida) {
        salida = descifrar(entrada);
        return;
    }
    descifrar(entrada, salida);
}

bool TCrypto::EncriptarFichero(const QString& origen, const QString& destino) const {
    EscribirFicheroAtomico(destino, cifrar(leer(origen)));
    return true;
}

bool TCrypto::DesencriptarFichero(const QString& origen, const QString& destino) const {
    EscribirFicheroAtomico(destino, descifrar(leer(origen)));
    return true;
}

std::optional<QByteArray> TCrypto::DesencriptarFicheroEnMemoria(const QString& origen) const {
    QFile f(origen);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError || data.size() < kCabecera) return std::nullopt;
    try {
        return descifrar(data);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QByteArray TCrypto::Rellenar(const QByteArray& datos) {
    const int n = kBlock - int(datos.size() % kBlock);
    return datos + QByteArray(n, char(n));
}

QByteArray TCrypto::QuitarRelleno(const QByteArray& datos) {
    if (datos.isEmpty()) return datos;
    const int v = static_cast<unsigned char>(datos.back());
    if (v < 1 || v > kBlock) return datos;
    return datos.left(std::max<qsizetype>(0, datos.size() - v));
}

QByteArray TCrypto::EncriptarStreamRelleno(const QByteArray& entrada) const {
    try {
        return cifrar(Rellenar(entrada));
    } catch (const std::exception&) {
        return {};
    }
}

QByteArray TCrypto::DesencriptarStreamRelleno(const QByteArray& entrada) const {
    try {
        return QuitarRelleno(descifrar(entrada));
    } catch (const std::exception&) {
        return {};
    }
}

QString TCrypto::HashSHA256(const QString& texto) {
    TResumenSHA256 resumen;
    resumen.Anyadir(texto);
    return resumen.Final();
}

TCrypto::TResumenSHA256::TResumenSHA256() : FContexto(EVP_MD_CTX_new()) {
    if (!FContexto) fallo("No s'ha pogut crear el resum");
    if (EVP_DigestInit_ex(FContexto, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(FContexto);
        fallo("Error de resum");
    }
}

TCrypto::TResumenSHA256::~TResumenSHA256() { EVP_MD_CTX_free(FContexto); }

void TCrypto::TResumenSHA256::Anyadir(QStringView texto) {
    if (texto.isEmpty()) return;
    // A pair gives one byte, each of its halves alone one: a half held from the last piece goes with
    // the first character of this one.
    if (FAlto) {
        const char16_t par[2] = {std::exchange(FAlto, char16_t(0)), texto.front().unicode()};
        const bool entero = QChar::isLowSurrogate(par[1]);
        convertir(QStringView(par, entero ? 2 : 1));
        if (entero) texto = texto.sliced(1);
    }
    if (!texto.isEmpty() && QChar::isHighSurrogate(texto.back().unicode())) {
        FAlto = texto.back().unicode();
        texto.chop(1);
    }
    convertir(texto);
}

QString TCrypto::TResumenSHA256::Final() {
    if (FAlto) {
        const char16_t alto = std::exchange(FAlto, char16_t(0));
        convertir(QStringView(&alto, 1));
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(FContexto, out, &len) != 1) fallo("Error de resum");
    return hex(out, len);
}

void TCrypto::TResumenSHA256::convertir(QStringView vista) {
    // Converted in slices into one small buffer that stays in the cache while the digest reads it,
    // never into a copy of the whole text. The digest of a slice goes in pieces, and before each
    // piece a share of the next slice's characters is asked from memory: the hash's work covers
    // the wait for them, which the conversion would otherwise spend idle on a long text.
    constexpr qsizetype kTrozo = 4096;           // characters of a slice
    constexpr qsizetype kPieza = 512;            // bytes hashed between two requests
    constexpr qsizetype kPorPieza = kPieza * 2;  // bytes of characters requested before each piece
    constexpr qsizetype kLinea = 64;
    thread_local std::unique_ptr<char[]> buffer(new char[kTrozo]);
    const char* const finTexto = reinterpret_cast<const char*>(vista.utf16() + vista.size());
    for (qsizetype i = 0; i < vista.size();) {
        qsizetype n = std::min(kTrozo, vista.size() - i);
        // A surrogate pair stays in one slice: it becomes one byte.
        if (n > 1 && i + n < vista.size() && QChar::isHighSurrogate(vista[i + n - 1].unicode())) --n;
        const qsizetype bytes = plat::toCp1252(vista.sliced(i, n), buffer.get());
        const char* siguiente = reinterpret_cast<const char*>(vista.utf16() + i + n);
        for (qsizetype hecho = 0; hecho < bytes; hecho += kPieza) {
            const char* hasta = siguiente + std::min<qsizetype>(kPorPieza, finTexto - siguiente);
            for (; siguiente < hasta; siguiente += kLinea) __builtin_prefetch(siguiente, 0, 3);
            if (EVP_DigestUpdate(FContexto, buffer.get() + hecho, size_t(std::min(kPieza, bytes - hecho))) != 1)
                fallo("Error de resum");
        }
        i += n;
    }
}

QString TCrypto::HashSHA256Bytes(const QByteArray& bytes) { return digest(EVP_sha256(), bytes); }

QString TCrypto::HashMD5(const QByteArray& bytes) {
    QString h = digest(EVP_md5(), bytes);
    qsizetype i = 0;
    while (i < h.size() && h.at(i) == QLatin1Char('0')) ++i;
    return h.mid(i);
}
