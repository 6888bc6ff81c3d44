/*
 * Builds a key and a certificate in memory with OpenSSL, hands both to Qt as PEM text and starts a
 * TLS listener on a free local port. All of it happens in the constructor, so port() can be asked
 * right afterwards.
 */
#include "self_signed_tls_server.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>

namespace {

// The BIO keeps ownership of its memory; the returned array is a copy that outlives it.
QByteArray readBio(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, size);
}

} // namespace

SelfSignedTlsServer::SelfSignedTlsServer()
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    if (!key || !cert)
        throw std::runtime_error("cannot create a test certificate");
    // Versions count from zero, so 2 means X.509 v3.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    // Valid for 3600 seconds, one hour from now.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which makes the certificate self-issued.
    X509_set_issuer_name(cert.get(), name);
    // Signing comes last, since the signature covers the fields set above.
    X509_sign(cert.get(), key.get(), EVP_sha256());

    std::unique_ptr<BIO, decltype(&BIO_free)> certBio(BIO_new(BIO_s_mem()), &BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(certBio.get(), cert.get());
    PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(readBio(certBio.get())));
    configuration.setPrivateKey(QSslKey(readBio(keyBio.get()), QSsl::Ec));
    m_server.setSslConfiguration(configuration);
    m_server.listen(QHostAddress::LocalHost, 0);
}
