#include "common/UTCrypto.h"

#include "common/FicheroDatos.h"
#include "platform/CodePage.h"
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

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Key material that is wiped when it goes out of scope.
struct Clave {
    unsigned char k[32];
    ~Clave() { OPENSSL_cleanse(k, sizeof k); }
};

void derivarClave(const char* salt, const QByteArray& frase, Clave& out) {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    if (!md) fallo("No s'ha pogut crear el resum");
    unsigned int len = 0;
    const bool ok = EVP_DigestInit_ex(md, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(md, salt, TCrypto::kSalt) == 1 &&
                    EVP_DigestUpdate(md, frase.constData(), size_t(frase.size())) == 1 &&
                    EVP_DigestFinal_ex(md, out.k, &len) == 1;
    EVP_MD_CTX_free(md);
    if (!ok || len != 32) fallo("No s'ha pogut derivar la clau");
}

// CBC over the whole blocks of [in, in+n) (n a multiple of 16) into out.
void cbc(const Clave& key, const unsigned char* iv, bool enc, const unsigned char* in, qsizetype n,
         unsigned char* out) {
    if (n == 0) return;
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.k, iv, enc ? 1 : 0) != 1)
        fallo("No s'ha pogut iniciar el xifratge");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    for (qsizetype done = 0; done < n;) {
        const int part = int(std::min(kSlice, n - done));
        int outl = 0;
        if (EVP_CipherUpdate(ctx.get(), out + done, &outl, in + done, part) != 1 || outl != part)
            fallo("Error de xifratge");
        done += part;
    }
    int fin = 0;
    unsigned char tail[kBlock];
    if (EVP_CipherFinal_ex(ctx.get(), tail, &fin) != 1 || fin != 0) fallo("Error de xifratge");
}

// AES-256 of one block (the keystream of a final partial block).
void bloque(const Clave& key, const unsigned char* in, unsigned char* out) {
    Ctx ctx(EVP_CIPHER_CTX_new());
    int outl = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.k, nullptr) != 1)
        fallo("No s'ha pogut iniciar el xifratge");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    if (EVP_EncryptUpdate(ctx.get(), out, &outl, in, kBlock) != 1 || outl != kBlock) fallo("Error de xifratge");
}

// Both directions of the final partial block: XOR with AES(previous ciphertext block or vector).
void parcial(const Clave& key, const unsigned char* encadenado, const unsigned char* in, int r,
             unsigned char* out) {
    unsigned char ks[kBlock];
    bloque(key, encadenado, ks);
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
    const qsizetype L = entrada.size();
    QByteArray out(kCabecera + L, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (RAND_bytes(o, kCabecera) != 1) fallo("No s'han pogut generar bytes aleatoris");
    Clave key;
    derivarClave(out.constData(), clave_, key);
    const unsigned char* iv = o + kSalt;
    const auto* in = reinterpret_cast<const unsigned char*>(entrada.constData());
    const qsizetype whole = L - L % kBlock;
    cbc(key, iv, true, in, whole, o + kCabecera);
    if (const int r = int(L % kBlock)) {
        const unsigned char* prev = whole ? o + kCabecera + whole - kBlock : iv;
        parcial(key, prev, in + whole, r, o + kCabecera + whole);
    }
    return out;
}

QByteArray TCrypto::descifrar(const QByteArray& entrada) const {
    if (entrada.size() < kCabecera)
        throw std::runtime_error("El contenidor xifrat és massa curt: " + std::to_string(entrada.size()) + " bytes");
    const qsizetype L = entrada.size() - kCabecera;
    Clave key;
    derivarClave(entrada.constData(), clave_, key);
    const auto* c = reinterpret_cast<const unsigned char*>(entrada.constData());
    const unsigned char* iv = c + kSalt;
    const unsigned char* in = c + kCabecera;
    QByteArray out(L, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const qsizetype whole = L - L % kBlock;
    cbc(key, iv, false, in, whole, o);
    if (const int r = int(L % kBlock)) {
        const unsigned char* prev = whole ? in + whole - kBlock : iv;
        parcial(key, prev, in + whole, r, o + whole);
    }
    return out;
}

QByteArray TCrypto::EncriptarStream(const QByteArray& entrada) const { return cifrar(entrada); }

QByteArray TCrypto::DesencriptarInicio(const QByteArray& entrada) const {
    if (entrada.size() < kCabecera)
        throw std::runtime_error("El contenidor xifrat és massa curt: " + std::to_string(entrada.size()) + " bytes");
    const qsizetype whole = (entrada.size() - kCabecera) / kBlock * kBlock;
    Clave key;
    derivarClave(entrada.constData(), clave_, key);
    const auto* c = reinterpret_cast<const unsigned char*>(entrada.constData());
    QByteArray out(whole, Qt::Uninitialized);
    cbc(key, c + kSalt, false, c + kCabecera, whole, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

QByteArray TCrypto::DesencriptarStream(const QByteArray& entrada) const { return descifrar(entrada); }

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
    // Converted in slices into one small buffer that stays in the cache while the digest reads it,
    // never into a copy of the whole text. The digest of a slice goes in pieces, and before each
    // piece a share of the next slice's characters is asked from memory: the hash's work covers
    // the wait for them, which the conversion would otherwise spend idle on a long text.
    constexpr qsizetype kTrozo = 4096;                // characters of a slice
    constexpr qsizetype kPieza = 512;                 // bytes hashed between two requests
    constexpr qsizetype kPorPieza = kPieza * 2;       // bytes of characters requested before each piece
    constexpr qsizetype kLinea = 64;
    thread_local std::unique_ptr<char[]> buffer(new char[kTrozo]);
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    if (!md) fallo("No s'ha pogut crear el resum");
    bool ok = EVP_DigestInit_ex(md, EVP_sha256(), nullptr) == 1;
    const QStringView vista(texto);
    const char* const finTexto = reinterpret_cast<const char*>(vista.utf16() + vista.size());
    for (qsizetype i = 0; ok && i < vista.size();) {
        qsizetype n = std::min(kTrozo, vista.size() - i);
        // A surrogate pair stays in one slice: it becomes one byte.
        if (n > 1 && i + n < vista.size() && QChar::isHighSurrogate(vista[i + n - 1].unicode())) --n;
        const qsizetype bytes = plat::toCp1252(vista.sliced(i, n), buffer.get());
        const char* siguiente = reinterpret_cast<const char*>(vista.utf16() + i + n);
        for (qsizetype hecho = 0; ok && hecho < bytes; hecho += kPieza) {
            const char* hasta = siguiente + std::min<qsizetype>(kPorPieza, finTexto - siguiente);
            for (; siguiente < hasta; siguiente += kLinea) __builtin_prefetch(siguiente, 0, 3);
            ok = EVP_DigestUpdate(md, buffer.get() + hecho, size_t(std::min(kPieza, bytes - hecho))) == 1;
        }
        i += n;
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    ok = ok && EVP_DigestFinal_ex(md, out, &len) == 1;
    EVP_MD_CTX_free(md);
    if (!ok) fallo("Error de resum");
    return hex(out, len);
}

QString TCrypto::HashSHA256Bytes(const QByteArray& bytes) { return digest(EVP_sha256(), bytes); }

QString TCrypto::HashMD5(const QByteArray& bytes) {
    QString h = digest(EVP_md5(), bytes);
    qsizetype i = 0;
    while (i < h.size() && h.at(i) == QLatin1Char('0')) ++i;
    return h.mid(i);
}
