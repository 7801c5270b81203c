// The filter links libcups statically (cmake/ZolvernCups.cmake). libcups also holds its
// network client, whose TLS, DNS-SD and Kerberos code calls GnuTLS, Avahi and GSS-API: loading
// those libraries and the twenty-odd they pull in took most of a short job's time, and a filter
// that reads a PPD file and a raster stream from a descriptor never reaches that code. These
// definitions stand in for the functions it names; one that is called after all stops the
// filter with an ERROR line instead of carrying on without the library.
#include <unistd.h>

#include <cstring>

namespace {

[[noreturn]] void Unreachable(const char* name) {
    static const char kPrefix[] = "ERROR: Internal error: ";
    static const char kSuffix[] = " is not part of this filter\n";
    // Only async-signal-safe calls: nothing in the process can be trusted at this point.
    ssize_t ignored = write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    ignored = write(STDERR_FILENO, name, std::strlen(name));
    ignored = write(STDERR_FILENO, kSuffix, sizeof kSuffix - 1);
    (void)ignored;
    _exit(1);
}

}  // namespace

#define ZOLVERN_UNREACHABLE(name) \
    extern "C" int name() { Unreachable(#name); }

// GSS-API (Kerberos authentication of IPP requests).
extern "C" {
void* GSS_C_NT_HOSTBASED_SERVICE = nullptr;
}
ZOLVERN_UNREACHABLE(gss_delete_sec_context)
ZOLVERN_UNREACHABLE(gss_import_name)
ZOLVERN_UNREACHABLE(gss_init_sec_context)
ZOLVERN_UNREACHABLE(gss_release_buffer)
ZOLVERN_UNREACHABLE(gss_release_name)

// Avahi (DNS-SD resolution of printer URIs).
ZOLVERN_UNREACHABLE(avahi_client_free)
ZOLVERN_UNREACHABLE(avahi_client_new)
ZOLVERN_UNREACHABLE(avahi_free)
ZOLVERN_UNREACHABLE(avahi_service_resolver_free)
ZOLVERN_UNREACHABLE(avahi_service_resolver_new)
ZOLVERN_UNREACHABLE(avahi_simple_poll_free)
ZOLVERN_UNREACHABLE(avahi_simple_poll_get)
ZOLVERN_UNREACHABLE(avahi_simple_poll_iterate)
ZOLVERN_UNREACHABLE(avahi_simple_poll_new)
ZOLVERN_UNREACHABLE(avahi_simple_poll_quit)
ZOLVERN_UNREACHABLE(avahi_simple_poll_set_func)
ZOLVERN_UNREACHABLE(avahi_string_list_find)
ZOLVERN_UNREACHABLE(avahi_string_list_get_pair)

// GnuTLS (encrypted HTTP, credentials, and the SHA hashes of cupsHashData).
ZOLVERN_UNREACHABLE(gnutls_bye)
ZOLVERN_UNREACHABLE(gnutls_certificate_allocate_credentials)
ZOLVERN_UNREACHABLE(gnutls_certificate_free_credentials)
ZOLVERN_UNREACHABLE(gnutls_certificate_get_peers)
ZOLVERN_UNREACHABLE(gnutls_certificate_set_x509_key_file)
ZOLVERN_UNREACHABLE(gnutls_credentials_set)
ZOLVERN_UNREACHABLE(gnutls_deinit)
ZOLVERN_UNREACHABLE(gnutls_error_is_fatal)
ZOLVERN_UNREACHABLE(gnutls_global_init)
ZOLVERN_UNREACHABLE(gnutls_handshake)
ZOLVERN_UNREACHABLE(gnutls_hash_fast)
ZOLVERN_UNREACHABLE(gnutls_hash_get_len)
ZOLVERN_UNREACHABLE(gnutls_init)
ZOLVERN_UNREACHABLE(gnutls_priority_set_direct)
ZOLVERN_UNREACHABLE(gnutls_record_check_pending)
ZOLVERN_UNREACHABLE(gnutls_record_recv)
ZOLVERN_UNREACHABLE(gnutls_record_send)
ZOLVERN_UNREACHABLE(gnutls_server_name_set)
ZOLVERN_UNREACHABLE(gnutls_set_default_priority)
ZOLVERN_UNREACHABLE(gnutls_sign_get_name)
ZOLVERN_UNREACHABLE(gnutls_strerror)
ZOLVERN_UNREACHABLE(gnutls_transport_set_ptr)
ZOLVERN_UNREACHABLE(gnutls_transport_set_pull_function)
ZOLVERN_UNREACHABLE(gnutls_transport_set_pull_timeout_function)
ZOLVERN_UNREACHABLE(gnutls_transport_set_push_function)
ZOLVERN_UNREACHABLE(gnutls_x509_crl_get_crt_count)
ZOLVERN_UNREACHABLE(gnutls_x509_crl_import)
ZOLVERN_UNREACHABLE(gnutls_x509_crl_init)
ZOLVERN_UNREACHABLE(gnutls_x509_crl_iter_crt_serial)
ZOLVERN_UNREACHABLE(gnutls_x509_crl_iter_deinit)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_check_hostname)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_deinit)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_export)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_get_activation_time)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_get_dn_by_oid)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_get_expiration_time)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_get_issuer_dn_by_oid)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_get_key_id)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_get_serial)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_get_signature_algorithm)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_import)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_init)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_set_activation_time)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_set_ca_status)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_set_dn_by_oid)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_set_expiration_time)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_set_key)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_set_key_purpose_oid)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_set_key_usage)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_set_serial)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_set_subject_alt_name)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_set_subject_key_id)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_set_version)
ZOLVERN_UNREACHABLE(gnutls_x509_crt_sign)
ZOLVERN_UNREACHABLE(gnutls_x509_privkey_deinit)
ZOLVERN_UNREACHABLE(gnutls_x509_privkey_export)
ZOLVERN_UNREACHABLE(gnutls_x509_privkey_generate)
ZOLVERN_UNREACHABLE(gnutls_x509_privkey_init)
