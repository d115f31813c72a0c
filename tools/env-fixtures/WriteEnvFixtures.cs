// Writes the environment-file fixtures of tests/account/fixtures with .NET's own BinaryFormatter,
// so that the reader is checked against the real format and not only against our own writer.
//   mcs WriteEnvFixtures.cs && mono WriteEnvFixtures.exe ../../tests/account/fixtures
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public class EnvManager {
    [Serializable]
    public class Env {
        public string TEST_USER, TEST_KEY, TEST_PASSWORD, API, API_VERSION;
    }
}

[Serializable]
public class OtherRecord {
    public string TEST_USER, TEST_KEY, TEST_PASSWORD, API, API_VERSION;
}

public static class WriteEnvFixtures {
    static void Write(string folder, string name, object root) {
        using (var file = File.Create(Path.Combine(folder, name)))
            new BinaryFormatter().Serialize(file, root);
    }

    public static void Main(string[] args) {
        string folder = args[0];
        Write(folder, "dotnet-env.bin", new EnvManager.Env {
            TEST_USER = "tester", TEST_KEY = "key-123", TEST_PASSWORD = "fixture-only-value",
            API = "http://other-host.invalid/", API_VERSION = "v9/" });
        // One string object used twice: the second member is written as a reference to the first.
        string shared = "same";
        Write(folder, "dotnet-env-shared-string.bin", new EnvManager.Env {
            TEST_USER = shared, TEST_KEY = shared, TEST_PASSWORD = "p", API = shared, API_VERSION = "v1/" });
        Write(folder, "dotnet-env-nulls.bin", new EnvManager.Env { TEST_USER = "only-user" });
        Write(folder, "dotnet-env-unicode.bin", new EnvManager.Env {
            TEST_USER = "josé.niño", TEST_KEY = "ñandú-€-😀", TEST_PASSWORD = "", API = "", API_VERSION = "" });
        Write(folder, "dotnet-other-class.bin", new OtherRecord {
            TEST_USER = "tester", TEST_KEY = "k", TEST_PASSWORD = "x", API = "a", API_VERSION = "v1/" });
        Write(folder, "dotnet-string-root.bin", "just a string");
    }
}
