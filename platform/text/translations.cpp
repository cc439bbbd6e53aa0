/*
 * Holds the program's own captions and messages in a constant table, one row for each language,
 * and a pointer to the row in use. The pointer starts at the first row, English, and
 * setWordsLanguage moves it by matching a tag against the table's tags. The Translated functions
 * and wordsInUse read through that pointer at the moment of the call, so text fetched earlier
 * keeps its old language. wordsText borrows the same pointer for a while and puts it back.
 */
#include "platform/text/translations.h"

#include "platform/text/languages.h"

#include <vector>

namespace {

// clang-format off
// Access keys: the letter after "&". Languages written in Latin or Cyrillic letters mark one of
// the caption's own letters; Chinese, Japanese and Korean captions carry the English key in
// brackets, as their Windows programs do.
constexpr Translation kTable[] = {
    {"en", {"Install", "&Install", "&Close", "&More Info", "&About", "About", "OK", "Information",
        "file %1 does not exist. Exiting!", "List index out of bounds (%1)", "Cannot open file %1",
        "Bitmap image is not valid", "Failed to Load Stream", "Must be Bitmap"}},
    {"de", {"Installation", "&Installieren", "&Schließen", "&Weitere Infos", "Inf&o", "Info", "OK", "Information",
        "Die Datei %1 existiert nicht. Das Programm wird beendet.", "Listenindex außerhalb des gültigen Bereichs (%1)",
        "Die Datei %1 kann nicht geöffnet werden", "Die Bitmap ist ungültig",
        "Fehler beim Laden des Datenstroms", "Muss eine Bitmap sein"}},
    {"fr", {"Installation", "&Installer", "&Fermer", "&Plus d'infos", "À pr&opos", "À propos", "OK", "Information",
        "Le fichier %1 n'existe pas. Fermeture du programme.", "Index de liste hors limites (%1)",
        "Impossible d'ouvrir le fichier %1", "L'image bitmap n'est pas valide",
        "Échec du chargement du flux", "Doit être une image bitmap"}},
    {"es", {"Instalación", "&Instalar", "&Cerrar", "&Más información", "Acerca &de", "Acerca de", "Aceptar", "Información",
        "El archivo %1 no existe. El programa se cerrará.", "Índice de lista fuera de los límites (%1)",
        "No se puede abrir el archivo %1", "La imagen de mapa de bits no es válida",
        "Error al cargar la secuencia", "Debe ser un mapa de bits"}},
    {"it", {"Installazione", "&Installa", "&Chiudi", "&Altre info", "Informazioni &su", "Informazioni", "OK", "Informazioni",
        "Il file %1 non esiste. Il programma verrà chiuso.", "Indice di elenco fuori dai limiti (%1)",
        "Impossibile aprire il file %1", "L'immagine bitmap non è valida",
        "Impossibile caricare il flusso", "Deve essere una bitmap"}},
    {"pt-BR", {"Instalação", "&Instalar", "&Fechar", "&Mais informações", "&Sobre", "Sobre", "OK", "Informação",
        "O arquivo %1 não existe. O programa será encerrado.", "Índice de lista fora dos limites (%1)",
        "Não é possível abrir o arquivo %1", "A imagem de bitmap não é válida",
        "Falha ao carregar o fluxo", "Deve ser um bitmap"}},
    {"nl", {"Installatie", "&Installeren", "&Sluiten", "&Meer informatie", "I&nfo", "Info", "OK", "Informatie",
        "Het bestand %1 bestaat niet. Het programma wordt afgesloten.", "Lijstindex buiten bereik (%1)",
        "Kan het bestand %1 niet openen", "De bitmapafbeelding is ongeldig",
        "Laden van de stream is mislukt", "Moet een bitmap zijn"}},
    {"pl", {"Instalacja", "&Instaluj", "&Zamknij", "&Więcej informacji", "&O programie", "O programie", "OK", "Informacja",
        "Plik %1 nie istnieje. Program zostanie zamknięty.", "Indeks listy poza zakresem (%1)",
        "Nie można otworzyć pliku %1", "Nieprawidłowy obraz mapy bitowej",
        "Nie udało się wczytać strumienia", "Wymagana jest mapa bitowa"}},
    {"ru", {"Установка", "&Установить", "&Закрыть", "&Подробнее", "&О программе", "О программе", "ОК", "Информация",
        "Файл %1 не существует. Программа будет закрыта.", "Индекс списка вне допустимого диапазона (%1)",
        "Не удаётся открыть файл %1", "Недопустимое точечное изображение",
        "Не удалось загрузить поток", "Требуется точечный рисунок"}},
    {"tr", {"Kurulum", "&Yükle", "&Kapat", "&Daha fazla bilgi", "&Hakkında", "Hakkında", "Tamam", "Bilgi",
        "%1 dosyası yok. Programdan çıkılıyor.", "Liste dizini sınırların dışında (%1)",
        "%1 dosyası açılamıyor", "Bit eşlem görüntüsü geçerli değil",
        "Akış yüklenemedi", "Bit eşlem olmalıdır"}},
    {"ja", {"インストール", "インストール(&I)", "閉じる(&C)", "詳細情報(&M)", "バージョン情報(&A)", "バージョン情報", "OK", "情報",
        "ファイル %1 が見つかりません。終了します。", "リストのインデックスが範囲外です (%1)",
        "ファイル %1 を開けません", "ビットマップ画像が無効です",
        "ストリームを読み込めませんでした", "ビットマップである必要があります"}},
    {"ko", {"설치", "설치(&I)", "닫기(&C)", "자세한 정보(&M)", "정보(&A)", "정보", "확인", "정보",
        "%1 파일이 없습니다. 프로그램을 종료합니다.", "목록 인덱스가 범위를 벗어났습니다 (%1)",
        "%1 파일을 열 수 없습니다", "비트맵 이미지가 올바르지 않습니다",
        "스트림을 불러오지 못했습니다", "비트맵이어야 합니다"}},
    {"zh-Hans", {"安装", "安装(&I)", "关闭(&C)", "详细信息(&M)", "关于(&A)", "关于", "确定", "信息",
        "文件 %1 不存在。程序将退出。", "列表索引越界 (%1)",
        "无法打开文件 %1", "位图图像无效",
        "无法加载流", "必须是位图"}},
    {"zh-Hant", {"安裝", "安裝(&I)", "關閉(&C)", "詳細資訊(&M)", "關於(&A)", "關於", "確定", "資訊",
        "檔案 %1 不存在。程式將結束。", "清單索引超出範圍 (%1)",
        "無法開啟檔案 %1", "點陣圖影像無效",
        "無法載入資料流", "必須是點陣圖"}},
    {"ar", {"التثبيت", "&تثبيت", "إ&غلاق", "م&زيد من المعلومات", "&حول", "حول", "موافق", "معلومات",
        "الملف %1 غير موجود. سيتم إنهاء البرنامج.", "فهرس القائمة خارج الحدود (%1)",
        "تعذر فتح الملف %1", "صورة الصورة النقطية غير صالحة",
        "فشل تحميل التدفق", "يجب أن تكون صورة نقطية"}},
    {"he", {"התקנה", "&התקן", "&סגור", "&מידע נוסף", "&אודות", "אודות", "אישור", "מידע",
        "הקובץ %1 אינו קיים. התוכנית תיסגר.", "אינדקס הרשימה מחוץ לתחום (%1)",
        "לא ניתן לפתוח את הקובץ %1", "תמונת מפת הסיביות אינה חוקית",
        "טעינת הזרם נכשלה", "נדרשת מפת סיביות"}},
};
// clang-format on

const Translation *inUse = &kTable[0];

} // namespace

// A view of the table itself, with no copy made; the table is static, so the view stays valid as
// long as the program runs. The first row is also the fallback language.
std::span<const Translation> Translations()
{
    return kTable;
}

// Moves the shared pointer, so it affects every later call that reads the words, but not strings
// already handed out.
void setWordsLanguage(std::string_view tag)
{
    // Filled in table order, so that a position in tags is also a position in kTable.
    std::vector<std::string> tags;
    for (const Translation &translation : kTable)
        tags.emplace_back(translation.tag);
    // The tag is the only preference passed, so the system's languages play no part here. "de-AT"
    // finds "de" and gives 1, the second row.
    const int chosen = chooseLanguage(tags, {std::string(tag)});
    // -1 means no row serves the tag; row 0, English, is then used, so inUse is never null.
    inUse = &kTable[chosen < 0 ? 0 : chosen];
}

// The reference is to a row of the static table: it stays valid after a change of language, but
// still names the old row.
const Translation &wordsInUse()
{
    return *inUse;
}

// The text is copied as the table has it, with the "&" of its access key still in place.
std::string Translated(Words w)
{
    return std::string((*inUse)[w]);
}

// Fills the argument in where the language's sentence wants it: English ends with it in "Cannot
// open file %1", Turkish begins with it in "%1 dosyası açılamıyor".
std::string Translated(Words w, std::string_view argument)
{
    const std::string_view text = (*inUse)[w];
    // In "Cannot open file %1" the place is 17, and the rest starts at 19, the text's end, which
    // substr accepts and gives as empty. A text without a place is returned unchanged and the
    // argument is dropped.
    const std::size_t place = text.find("%1");
    if (place == std::string_view::npos)
        return std::string(text);
    // Built from three pieces in one pass, so a "%1" inside the argument, such as in a file's
    // name, is not replaced in turn.
    std::string out(text.substr(0, place));
    out += argument;
    out += text.substr(place + 2);
    return out;
}

// Joins all the words of one language into a single text, without "&" and with a space after each,
// the last included: "&Install" adds "Install ".
std::string wordsText(std::string_view tag)
{
    // The language in use is kept here because the next call overwrites it.
    const Translation *kept = inUse;
    setWordsLanguage(tag);
    std::string text;
    // Going byte by byte does not harm UTF-8: no byte of a longer character equals "&".
    for (const std::string_view word : inUse->words) {
        for (const char c : word) {
            if (c != '&')
                text += c;
        }
        text += ' ';
    }
    // Without this the whole program would go on in tag's language.
    inUse = kept;
    return text;
}
