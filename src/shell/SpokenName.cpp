/*
 * Reports the spoken text as a JSON object with one key.
 */
#include "shell/SpokenName.h"

#include "platform/JsonWriter.h"

namespace paso::game {

std::string SpokenName::Inspect() const {
    paso::JsonWriter w;
    w.BeginObject();
    w.Key("text");
    w.String(text);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
