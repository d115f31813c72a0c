#!/usr/bin/env python3
"""Writes assets/data/common-passwords.txt: passwords of at least 8 characters that guessers try first,
built from well-known weak patterns (digit runs, keyboard rows, common words and names in Spanish and
English with the usual endings). The backend refuses them at sign-up and reset; the game's sign-up
warns before sending. One lower-case password a line; compare lower-cased.
    tools/make-common-passwords.py > assets/data/common-passwords.txt
"""

WORDS = """
password passw0rd contraseña contrasena contrasenia clave secreto secret iloveyou teamo tequiero
teamomucho amor amorcito princesa princess principe corazon mariposa estrella cielo angel angelito
futbol football soccer baseball basketball america barcelona realmadrid madrid chivas pumas tigres
cruzazul mexico colombia argentina chile peru españa espana pokemon pikachu minecraft fortnite roblox
mario sonic zelda superman batman spiderman ironman hulk naruto goku dragonball dragon monkey
sunshine welcome letmein master shadow qwerty abcdef abcdefgh abc123 admin administrator root user
usuario login hello hola holamundo helloworld trustno1 whatever freedom computer internet
familia family chocolate galleta dulce caramelo fresa manzana banana naranja perrito gatito perro
gato conejo unicornio unicorn sirena frozen elsa barbie kitty hellokitty mickey minnie disney
escuela colegio maestra maestro mama papa mamá papá hermano hermana abuela abuelo bebe bebé
jesus cristo dios diosesamor guadalupe virgen bendicion
flores flower rosa rosas azul verde rojo amarillo morado negro blanco rainbow arcoiris
lunes martes viernes sabado domingo enero febrero marzo abril mayo junio julio agosto septiembre
octubre noviembre diciembre summer winter spring autumn
juego juegos gamer player jugador campeon champion ganador winner
charlie michael jordan jennifer thomas daniel andrea maria mariana jose juan carlos luis miguel
pedro pablo diego sofia sofía valentina camila isabella ximena regina fernanda santiago mateo
sebastian leonardo emiliano alejandro gabriel lucas martin nicolas samuel david angela paola
lucia lucía daniela gabriela valeria alejandra natalia carolina fernando ricardo roberto eduardo
antonio manuel francisco javier jorge rafael sergio alberto raul ramon monica patricia veronica
""".split()

SUFFIXES = ["", "1", "12", "123", "1234", "12345", "01", "!", "123!"]
YEARS = [str(y) for y in range(2010, 2027)]
KEYBOARD = """
qwertyui qwertyuiop qwertyu1 qwerty12 qwerty123 qwerty1234 qwertyuiop123 asdfghjk asdfghjkl
asdfghjkl123 zxcvbnm1 zxcvbnm123 zxcvbnma 1q2w3e4r 1q2w3e4r5t 1q2w3e4r5t6y 1qaz2wsx 1qaz2wsx3edc
qazwsxedc qazwsx123 qweasdzxc qweasd123 q1w2e3r4 q1w2e3r4t5 a1b2c3d4 a1s2d3f4 zaq12wsx abcd1234
abcde12345 abcdefg1 abcdefgh1 aaaaaaaa abcabcabc asdasdasd qweqweqwe 1a2b3c4d poiuytre mnbvcxz1
""".split()


def digit_runs():
    out = set()
    up = "12345678901234567890"
    down = "98765432109876543210"
    for start in range(10):
        for n in range(8, 13):
            out.add(up[start:start + n])
            out.add(down[start:start + n])
    for d in "0123456789":
        for n in range(8, 13):
            out.add(d * n)
    for pair in ["12", "21", "69", "01", "10", "00", "11", "13", "99"]:
        out.add(pair * 4)
        out.add(pair * 5)
    for block in ["123", "1234", "12345", "321", "4321", "54321", "147", "159", "258", "369", "789",
                  "987", "520", "1313", "2580", "7777", "1122", "112233", "123123"]:
        for reps in range(2, 5):
            s = block * reps
            if 8 <= len(s) <= 12:
                out.add(s)
    out.update(["11223344", "1122334455", "12121212", "12344321", "123454321", "1234554321",
                "147258369", "159753", "15975346", "741852963", "789456123", "963852741",
                "123456789a", "12345678a", "1234567a", "a12345678", "00001111"])
    return out


def dates():
    # Birthdays written day-month-year and year-month-day for the years children and parents were born.
    out = set()
    for year in list(range(1980, 2001, 10)) + list(range(2012, 2020)):
        for month in range(1, 13):
            for day in (1, 15):
                out.add(f"{day:02d}{month:02d}{year}")
                out.add(f"{year}{month:02d}{day:02d}")
    return out


def main():
    words = []
    for w in WORDS:
        w = w.lower()
        words.append(w)
        if "á" in w or "é" in w or "í" in w or "ó" in w or "ú" in w or "ñ" in w:
            words.append(w.translate(str.maketrans("áéíóúñ", "aeioun")))
    found = set(KEYBOARD) | digit_runs() | dates()
    for w in words:
        for s in SUFFIXES + YEARS:
            found.add(w + s)
        found.add(w + w)
        found.add("123" + w)
        found.add(w.replace("a", "4").replace("e", "3").replace("o", "0") + "1")
    kept = sorted(p for p in found if len(p) >= 8)
    print("\n".join(kept))


main()
