/*
 * Stores the message and its UTF-8 copy together, since what() points into the copy.
 */
#include "platform/core/Exception.h"

namespace lw {

Exception::Exception(QString message) : FMessage(std::move(message)), FWhat(FMessage.toUtf8()) {}

void Exception::SetMessage(const QString& message)
{
    FMessage = message;
    FWhat = message.toUtf8();
}

}  // namespace lw
