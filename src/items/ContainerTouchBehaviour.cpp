#include "items/ContainerTouchBehaviour.h"

#include "platform/JsonWriter.h"

namespace paso::game {

std::string ContainerTouchBehaviour::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("containerName");
    w.String(containerName);
    w.Key("gender");
    w.Int(gender);
    w.Key("elementID");
    w.Int(elementID);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
