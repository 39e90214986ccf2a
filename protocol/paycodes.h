#pragma once
// The driver's result codes of the fast-payment client (described with the others).

namespace zelmor {

enum PayResultCodes : int {
    E_PAYNOLINK = -70,    // the payment provider cannot be reached
    E_PAYTIMEOUT = -71,   // the payment provider did not answer in time
    E_PAYBADANSWER = -72, // the payment provider's answer makes no sense
    E_PAYREFUSED = -73,   // the payment provider refused the operation
    E_PAYNOPAYMENT = -74, // no payment was created to ask about
};

} // namespace zelmor
