/*
 * Non-interactive login that tries the given fields once when a password is present and otherwise
 * does nothing.
 */
#include "core/LoginDialog.h"

namespace zvt {

void BatchLoginDialog::exec(LoginFields &fields, bool, const std::function<bool(const LoginFields &)> &connect)
{
    if (!fields.password.isEmpty())
        connect(fields);
}

}  // namespace zvt
