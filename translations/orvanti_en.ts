<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>Texts</name>
    <message>
        <source>錄音</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>資料檔</source>
        <translation>Stimulus list</translation>
    </message>
    <message>
        <source>圖片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>錄音裝置</source>
        <translation>Audio devices</translation>
    </message>
    <message>
        <source>名稱是空的</source>
        <translation>the name is empty</translation>
    </message>
    <message>
        <source>「.」和「..」是目錄本身的名稱</source>
        <translation>&quot;.&quot; and &quot;..&quot; are names reserved for folders</translation>
    </message>
    <message>
        <source>不可以「.」開頭</source>
        <translation>must not start with &quot;.&quot;</translation>
    </message>
    <message>
        <source>不可含有路徑分隔字元「/」或「\」</source>
        <translation>must not contain the path separator &quot;/&quot; or &quot;\&quot;</translation>
    </message>
    <message>
        <source>不可含有控制字元（例如換行或定位字元）</source>
        <translation>must not contain control characters (such as line breaks or tabs)</translation>
    </message>
    <message>
        <source>含有無效的字元</source>
        <translation>contains invalid characters</translation>
    </message>
    <message>
        <source>不可含有「%1」（Windows 不允許名稱中有 &lt; &gt; : &quot; | ? * 這些字元）</source>
        <translation>must not contain &quot;%1&quot; (Windows does not allow the characters &lt; &gt; : &quot; | ? * in names)</translation>
    </message>
    <message>
        <source>結尾不可為「.」或空白（Windows 會把它去掉）</source>
        <translation>must not end in &quot;.&quot; or a space (Windows removes it)</translation>
    </message>
    <message>
        <source>這是 Windows 保留的裝置名稱（如 CON、NUL、COM1）</source>
        <translation>is a device name reserved by Windows (such as CON, NUL, COM1)</translation>
    </message>
    <message>
        <source>太長，檔名會超過 255 位元組</source>
        <translation>too long: the file name would exceed 255 bytes</translation>
    </message>
    <message>
        <source>超過 %1 個字</source>
        <translation>longer than %1 characters</translation>
    </message>
    <message>
        <source>「replaced」和「partial」是本程式自用的目錄名稱</source>
        <translation>&quot;replaced&quot; and &quot;partial&quot; are folder names this program uses itself</translation>
    </message>
    <message>
        <source>有場次時也需要受試者代號</source>
        <translation>a participant code is also needed when a session is given</translation>
    </message>
    <message>
        <source>不能作為檔名或目錄名</source>
        <translation>cannot be used as a file or folder name</translation>
    </message>
    <message>
        <source>找不到這個檔案或目錄。請確認它還在，或隨身碟、網路磁碟仍連著。</source>
        <translation>This file or folder was not found. Check that it still exists, or that the USB drive or network drive is still connected.</translation>
    </message>
    <message>
        <source>沒有權限。請確認這個檔案或目錄允許目前的使用者讀寫。</source>
        <translation>No permission. Check that the current user is allowed to read and write this file or folder.</translation>
    </message>
    <message>
        <source>檔案或磁碟是唯讀的。請取消唯讀，或改存到可寫入的位置。</source>
        <translation>The file or disk is read-only. Turn off read-only, or save to a location that can be written to.</translation>
    </message>
    <message>
        <source>磁碟已滿。請清出空間，或改存到其他磁碟。</source>
        <translation>The disk is full. Free some space, or save to another disk.</translation>
    </message>
    <message>
        <source>檔案正被其他程式使用。請關閉開啟此檔的程式，例如 Excel</source>
        <translation>The file is in use by another program. Close the program that has it open, such as Excel</translation>
    </message>
    <message>
        <source>路徑中有一段不是目錄。</source>
        <translation>Part of the path is not a folder.</translation>
    </message>
    <message>
        <source>已有同名的檔案。</source>
        <translation>A file with the same name already exists.</translation>
    </message>
    <message>
        <source>讀寫失敗。請確認磁碟或隨身碟沒有問題。</source>
        <translation>Reading or writing failed. Check that the disk or USB drive is working.</translation>
    </message>
    <message>
        <source>讀寫失敗（系統訊息：%1）。請確認磁碟或隨身碟沒有問題。</source>
        <translation>Reading or writing failed (system message: %1). Check that the disk or USB drive is working.</translation>
    </message>
    <message>
        <source>請在試算表中另存為「CSV UTF-8」後重新選擇。</source>
        <translation> In the spreadsheet, save it as &quot;CSV UTF-8&quot;, then choose it again.</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>內容不是 UTF-8 文字。</source>
        <translation>The content is not UTF-8 text.</translation>
    </message>
    <message>
        <source>標題列沒有錄音紀錄的欄位，這不是本程式的錄音紀錄檔。</source>
        <translation>The header row has no journal columns; this is not a journal file of this program.</translation>
    </message>
    <message>
        <source>這一列不完整（可能在寫入時中斷），已略過。</source>
        <translation>This row is incomplete (writing may have been interrupted); it was skipped.</translation>
    </message>
    <message>
        <source>有一格無法讀取「%1」。</source>
        <translation>A cell could not be read: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>「%1」欄的「%2」無法讀取。</source>
        <translation>&quot;%2&quot; in column &quot;%1&quot; could not be read.</translation>
    </message>
    <message>
        <source>評分「%1」不在評分標籤中。</source>
        <translation>Score &quot;%1&quot; is not one of the score labels.</translation>
    </message>
    <message>
        <source>「%1」出現在不只一列。</source>
        <translation>&quot;%1&quot; appears in more than one row.</translation>
    </message>
    <message>
        <source>「%1」欄的「%2」出現在不只一列。</source>
        <translation>&quot;%2&quot; in column &quot;%1&quot; appears in more than one row.</translation>
    </message>
    <message>
        <source>標題列須是「%1」。</source>
        <translation>The header row must be &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>「%1」欄是空的。</source>
        <translation>Column &quot;%1&quot; is empty.</translation>
    </message>
    <message>
        <source>這一列的格數比標題列多。請刪除多出的儲存格。</source>
        <translation>This row has more cells than the header row. Delete the extra cells.</translation>
    </message>
    <message>
        <source>錄音檔無法當作本程式的錄音讀取（空的、不完整，或是其他格式%1），已略過，沒有起始點與反應時間。請找回原本的錄音檔，或重錄此題。</source>
        <translation>The recording file could not be read as a recording of this program (empty, incomplete, or in another format%1); it was skipped and has no onset and no response time. Recover the original recording file, or record this item again.</translation>
    </message>
    <message>
        <source>%1 正在 %2 上評分這個目錄（自 %3 起），這裡只能檢視。</source>
        <translation>%1 has been scoring this folder on %2 since %3; here you can only view it.</translation>
    </message>
    <message>
        <source>受試者代號「%1」無法使用：%2。</source>
        <translation>Participant code &quot;%1&quot; cannot be used: %2.</translation>
    </message>
    <message>
        <source>場次「%1」無法使用：%2。</source>
        <translation>Session &quot;%1&quot; cannot be used: %2.</translation>
    </message>
    <message>
        <source>題號「%1」無法作為錄音檔名：%2。</source>
        <translation>Item number &quot;%1&quot; cannot be used as a recording file name: %2.</translation>
    </message>
    <message>
        <source>「%1」無法作為檔名或目錄名：%2。</source>
        <translation>&quot;%1&quot; cannot be used as a file or folder name: %2.</translation>
    </message>
    <message>
        <source>沒有標題列。第一行須是欄名：itemno,picname,showord。</source>
        <translation>There is no header row. The first line must hold the column names: itemno,picname,showord.</translation>
    </message>
    <message>
        <source>有一格以引號開始，卻一直沒有結束的引號。請檢查這一格。</source>
        <translation>A cell begins with a quotation mark that is never closed. Check this cell.</translation>
    </message>
    <message>
        <source>文字既不是 UTF-8 也不是 Big5 編碼。</source>
        <translation>The text is neither UTF-8 nor Big5 encoded.</translation>
    </message>
    <message>
        <source>檔案是 UTF-16 文字，不是 UTF-8。</source>
        <translation>The file is UTF-16 text, not UTF-8.</translation>
    </message>
    <message>
        <source>這是試算表的活頁簿（xlsx、ods 或 xls），不是 CSV 文字檔。</source>
        <translation>This is a spreadsheet workbook (xlsx, ods or xls), not a CSV text file.</translation>
    </message>
    <message>
        <source>文字中有 NUL 位元組，這不是 CSV 文字檔。</source>
        <translation>The text contains NUL bytes; this is not a CSV text file.</translation>
    </message>
    <message>
        <source>標題列沒有「%1」欄。資料檔須有 itemno、picname、showord 三欄。</source>
        <translation>The header row has no &quot;%1&quot; column. The stimulus list must have the three columns itemno, picname, showord.</translation>
    </message>
    <message>
        <source>欄位以 Tab 分隔，須以逗號分隔。</source>
        <translation>The columns are separated by tabs; they must be separated by commas.</translation>
    </message>
    <message>
        <source>欄位以分號「%1」分隔，須以逗號分隔。</source>
        <translation>The columns are separated by semicolons &quot;%1&quot;; they must be separated by commas.</translation>
    </message>
    <message>
        <source>標題列中「%1」欄出現不只一次。請刪除或改名重複的欄。</source>
        <translation>Column &quot;%1&quot; appears more than once in the header row. Delete or rename the duplicate columns.</translation>
    </message>
    <message>
        <source>這一列有 %1 格，但標題列只有 %2 欄。請刪除多出的儲存格，或在標題列補上欄名。</source>
        <translation>This row has %1 cells, but the header row has only %2 columns. Delete the extra cells, or add column names to the header row.</translation>
    </message>
    <message>
        <source>無法開啟%1。請確認檔案存在，而且可以讀取。</source>
        <translation>Could not open %1. Check that the file exists and can be read.</translation>
    </message>
    <message>
        <source>無法讀取%1。請確認檔案可以讀取。</source>
        <translation>Could not read %1. Check that the file can be read.</translation>
    </message>
    <message>
        <source>檔案大於 %1 MB，不像是題目清單。請確認選的是正確的檔案。</source>
        <translation>The file is larger than %1 MB and does not look like an item list. Check that you chose the right file.</translation>
    </message>
    <message>
        <source>找不到這個目錄。請確認路徑正確。</source>
        <translation>This folder was not found. Check that the path is correct.</translation>
    </message>
    <message>
        <source>這不是目錄，是一個檔案。請選擇測驗資料夾。</source>
        <translation>This is a file, not a folder. Choose the test folder.</translation>
    </message>
    <message>
        <source>無法進入這個目錄，請確認有權限讀取。</source>
        <translation>Could not open this folder. Check that you have permission to read it.</translation>
    </message>
    <message>
        <source>找不到示範檔案，程式可能沒有完整安裝。</source>
        <translation>The demo files were not found; the program may not be fully installed.</translation>
    </message>
    <message>
        <source>無法建立這個目錄，請確認所在位置可以寫入。</source>
        <translation>Could not create this folder. Check that its location can be written to.</translation>
    </message>
    <message>
        <source>無法複製%1。請確認這個資料夾可以寫入，而且磁碟尚有空間。</source>
        <translation>Could not copy %1. Check that this folder can be written to and that the disk has space left.</translation>
    </message>
    <message>
        <source>無法讀取%1。請確認程式目錄中有這個檔案。</source>
        <translation>Could not read %1. Check that this file is in the program folder.</translation>
    </message>
    <message>
        <source>找不到這個檔案。請確認 pic 目錄中有此檔，且檔名與資料檔的 picname 一致。</source>
        <translation>This file was not found. Check that it is in the pic folder and that its name matches picname in the stimulus list.</translation>
    </message>
    <message>
        <source>這是目錄，不是圖檔。</source>
        <translation>This is a folder, not a picture file.</translation>
    </message>
    <message>
        <source>沒有讀取這個檔案的權限。</source>
        <translation>No permission to read this file.</translation>
    </message>
    <message>
        <source>檔案是空的。</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>不是程式能讀的圖檔，或圖檔已損壞、不完整%1。請用 PNG 或 JPEG 重新存檔。</source>
        <translation>This is not a picture file the program can read, or the picture file is damaged or incomplete%1. Save it again as PNG or JPEG.</translation>
    </message>
    <message>
        <source>圖片名稱指向 pic 目錄以外的位置（絕對路徑或「..」），程式不會讀取。請把圖片放進 pic 目錄，資料檔的 picname 只寫 pic 裡的檔名。</source>
        <translation>The picture name points outside the pic folder (an absolute path or &quot;..&quot;); the program will not read it. Put the picture in the pic folder, and in the stimulus list write only its file name within pic as picname.</translation>
    </message>
    <message>
        <source>工作已取消，沒有做完。</source>
        <translation>The task was canceled and not finished.</translation>
    </message>
    <message>
        <source>程式內部發生意外錯誤%1，這項工作沒有做完。請再試一次；若一再發生，請回報。</source>
        <translation>An unexpected internal error occurred in the program%1; this task was not finished. Try again; if it keeps happening, please report it.</translation>
    </message>
    <message>
        <source>音效系統無法啟動%1。請確認電腦的音效裝置與驅動程式正常，再試一次；若一再發生，請重新啟動電腦。</source>
        <translation>The sound system could not start%1. Check that the computer&apos;s audio devices and drivers work, and try again; if it keeps happening, restart the computer.</translation>
    </message>
    <message>
        <source>找不到系統預設的錄音裝置。請確認麥克風已接上，並在系統的音效設定中選為輸入裝置。</source>
        <translation>The system&apos;s default recording device was not found. Check that a microphone is connected and selected as the input device in the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>找不到錄音裝置「%1」。請確認它已接上，或在「錄音裝置…」中改選其他裝置。</source>
        <translation>Recording device &quot;%1&quot; was not found. Check that it is connected, or choose another device in &quot;Audio devices…&quot;.</translation>
    </message>
    <message>
        <source>找不到系統預設的播放裝置。請確認喇叭或耳機已接上，並在系統的音效設定中選為輸出裝置。</source>
        <translation>The system&apos;s default playback device was not found. Check that speakers or headphones are connected and selected as the output device in the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>找不到播放裝置「%1」。請確認它已接上，或在「錄音裝置…」中改選其他裝置。</source>
        <translation>Playback device &quot;%1&quot; was not found. Check that it is connected, or choose another device in &quot;Audio devices…&quot;.</translation>
    </message>
    <message>
        <source>音效裝置「%1」無法以 %2 Hz 開啟%3。請確認裝置已接上、沒有被其他程式占用，並檢查系統的音效設定。</source>
        <translation>Audio device &quot;%1&quot; could not be opened at %2 Hz%3. Check that the device is connected and not in use by another program, and check the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>音效裝置「%1」不接受 %2 Hz，也不接受它自己的 %3 Hz%4。請在系統的音效設定中檢查這個裝置，或改選其他裝置。</source>
        <translation>Audio device &quot;%1&quot; accepts neither %2 Hz nor its own %3 Hz%4. Check this device in the system&apos;s sound settings, or choose another device.</translation>
    </message>
    <message>
        <source>音效裝置「%1」在錄音或播放途中發生錯誤%2。請檢查裝置的連接與系統的音效設定，再試一次。</source>
        <translation>Audio device &quot;%1&quot; had an error during recording or playback%2. Check the device&apos;s connection and the system&apos;s sound settings, and try again.</translation>
    </message>
    <message>
        <source>音效裝置 %1 秒沒有回應（音效系統可能已停止或當住），這次的錄音或播放已停止。請檢查裝置與系統的音效設定，再試一次。</source>
        <translation>The audio device did not respond for %1 seconds (the sound system may have stopped or hung); this recording or playback was stopped. Check the device and the system&apos;s sound settings, and try again.</translation>
    </message>
    <message>
        <source>播放裝置無法播放 %1 聲道的聲音。請改選其他播放裝置。</source>
        <translation>The playback device cannot play sound with %1 channels. Choose another playback device.</translation>
    </message>
    <message>
        <source>聲音無法從 %1 Hz 轉換成 %2 Hz%3。請改選其他裝置，或在系統的音效設定中更改裝置的取樣率。</source>
        <translation>The sound could not be converted from %1 Hz to %2 Hz%3. Choose another device, or change the device&apos;s sample rate in the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>無法讀取這個錄音檔%1。請確認檔案還在，而且是 WAV 錄音檔。</source>
        <translation>Could not read this recording file%1. Check that the file still exists and is a WAV recording.</translation>
    </message>
    <message>
        <source>錄音檔的格式不對：標示為 %1 聲道、%2 Hz。請找回原本的錄音檔，或重錄此題。</source>
        <translation>The recording file has the wrong format: its header says %1 channels, %2 Hz. Recover the original recording file, or record this item again.</translation>
    </message>
    <message>
        <source>錄音檔有 %1 個取樣，太長，無法讀入。請確認這是本程式的錄音檔。</source>
        <translation>The recording file has %1 samples; it is too long to load. Check that this is a recording file of this program.</translation>
    </message>
    <message>
        <source>錄音檔不完整：只讀到 %1 個取樣，標頭標示有 %2 個%3。請找回原本的錄音檔，或重錄此題。</source>
        <translation>The recording file is incomplete: only %1 of the %2 samples stated in its header could be read%3. Recover the original recording file, or record this item again.</translation>
    </message>
    <message>
        <source>錄音檔中沒有聲音。請重錄此題。</source>
        <translation>The recording file contains no sound. Record this item again.</translation>
    </message>
    <message>
        <source>錄音無法寫入檔案%1。請確認磁碟尚有空間而且可以寫入，再試一次。</source>
        <translation>The recording could not be written to the file%1. Check that the disk has space left and can be written to, and try again.</translation>
    </message>
    <message>
        <source>錄音檔沒有完整寫入：檔案有 %1 位元組，應有 %2 位元組。請確認磁碟尚有空間，再試一次。</source>
        <translation>The recording file was not written completely: the file has %1 bytes but should have %2 bytes. Check that the disk has space left, and try again.</translation>
    </message>
    <message>
        <source>記憶體不足，這項工作沒有做完。請關閉其他程式後再試一次。</source>
        <translation>Out of memory; this task was not finished. Close other programs and try again.</translation>
    </message>
    <message>
        <source>沒有可以繪製的範圍（%1 像素寬，%2 到 %3 毫秒）。請把視窗放大，或選一段較長的時間。</source>
        <translation>There is nothing to draw (%1 pixels wide, %2 to %3 ms). Make the window larger, or select a longer stretch of time.</translation>
    </message>
    <message>
        <source>發生錯誤（%1）。</source>
        <translation>An error occurred (%1).</translation>
    </message>
    <message>
        <source>「%1」第 %2 行：</source>
        <translation>&quot;%1&quot; line %2: </translation>
    </message>
    <message>
        <source>「%1」：</source>
        <translation>&quot;%1&quot;: </translation>
    </message>
    <message>
        <source>題號「%1」無法作為錄音檔名：%2。請在資料檔中改用只含文字與數字的題號。</source>
        <translation>Item number &quot;%1&quot; cannot be used as a recording file name: %2. In the stimulus list, use an item number made only of letters and digits.</translation>
    </message>
    <message>
        <source>第 %1 題（題號「%2」）</source>
        <translation>Item %1 (item number &quot;%2&quot;)</translation>
    </message>
    <message>
        <source>：沒有圖檔名稱</source>
        <translation>: no picture file name</translation>
    </message>
    <message>
        <source>：圖片 %1 無法顯示：%2</source>
        <translation>: picture %1 cannot be shown: %2</translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>題號%1重複：第 %2 題會寫入同一個錄音檔 %3，後錄的會取代先錄的</source>
        <translation>Item number %1 appears more than once: items %2 would be written to the same recording file %3, and the later take replaces the earlier one</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>題號「%1」的文字或圖檔名稱變成「??」：存檔時可能遺失了中文字，請另存為「CSV UTF-8」</source>
        <translation>The text or picture file name of item number &quot;%1&quot; has turned into &quot;??&quot;: Chinese characters may have been lost when the file was saved; save it as &quot;CSV UTF-8&quot;</translation>
    </message>
    <message>
        <source>資料檔：%1
無法讀取資料檔：%2</source>
        <translation>Stimulus list: %1
Could not read the stimulus list: %2</translation>
    </message>
    <message>
        <source>資料檔：%1</source>
        <translation>Stimulus list: %1</translation>
    </message>
    <message>
        <source>編碼：%1</source>
        <translation>Encoding: %1</translation>
    </message>
    <message>
        <source>共 %1 題，沒有發現問題。</source>
        <translation>%1 items, no problems found.</translation>
    </message>
    <message>
        <source>共 %1 題，%2 個問題。</source>
        <translation>%1 items, %2 problems.</translation>
    </message>
    <message>
        <source>…</source>
        <translation>…</translation>
    </message>
    <message>
        <source>錄音秒數「%1」%2，未錄音。
請輸入 1 到 %3 的整數；目前仍為 %4 秒。</source>
        <translation>Recording time &quot;%1&quot; %2; nothing was recorded.
Enter a whole number from 1 to %3; the setting is still %4 s.</translation>
    </message>
    <message>
        <source>不是整數</source>
        <translation>is not a whole number</translation>
    </message>
    <message>
        <source>超出範圍</source>
        <translation>is out of range</translation>
    </message>
    <message>
        <source>題號「%1」無法作為錄音檔名，未錄音。
請在資料檔中改用只含文字與數字的題號。</source>
        <translation>Item number &quot;%1&quot; cannot be used as a recording file name; nothing was recorded.
In the stimulus list, use an item number made only of letters and digits.</translation>
    </message>
    <message>
        <source>錄音目錄「%1」不存在，未錄音。
請先建立此目錄，再按一次錄音鈕。</source>
        <translation>Recording folder &quot;%1&quot; does not exist; nothing was recorded.
Create this folder first, then press the record button again.</translation>
    </message>
    <message>
        <source>「%1」不是目錄，無法存放錄音，未錄音。
請改名或移走這個檔案，建立同名的目錄，再按一次錄音鈕。</source>
        <translation>&quot;%1&quot; is not a folder and cannot hold recordings; nothing was recorded.
Rename or move this file, create a folder with the same name, then press the record button again.</translation>
    </message>
    <message>
        <source>錄音目錄「%1」無法寫入（%2），未錄音。
請確認此目錄允許寫入、所在的磁碟或隨身碟不是唯讀且尚有空間，再按一次錄音鈕。</source>
        <translation>Recording folder &quot;%1&quot; cannot be written to (%2); nothing was recorded.
Check that the folder allows writing and that its disk or USB drive is not read-only and has space left, then press the record button again.</translation>
    </message>
    <message>
        <source>受試者的錄音目錄「%1」無法建立或無法寫入，未錄音。</source>
        <translation>The participant&apos;s recording folder &quot;%1&quot; could not be created or written to; nothing was recorded.</translation>
    </message>
    <message>
        <source>無法錄音：找不到錄音裝置。
請確認麥克風已接上，並在系統的音效設定中選為輸入裝置。</source>
        <translation>Cannot record: no recording device found.
Check that a microphone is connected and selected as the input device in the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>無法錄音：錄音裝置無法開啟。
請確認麥克風已接上、沒有被其他程式占用，並檢查系統的音效設定。</source>
        <translation>Cannot record: the recording device could not be opened.
Check that the microphone is connected and not in use by another program, and check the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>無法錄音：錄音裝置在錄音途中停止送出聲音。
請檢查麥克風的連接與系統的音效設定。</source>
        <translation>Cannot record: the recording device stopped sending sound during the recording.
Check the microphone&apos;s connection and the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>無法錄音：錄音時發生錯誤。
請檢查麥克風與系統的音效設定。</source>
        <translation>Cannot record: an error occurred while recording.
Check the microphone and the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>之後可以再按一次錄音鈕。</source>
        <translation> You can press the record button again afterwards.</translation>
    </message>
    <message>
        <source>

中斷前錄到的 %1 秒已另存為「%2」，不算是這一題的錄音。</source>
        <translation>

The %1 s recorded before the interruption were saved separately as &quot;%2&quot;; they do not count as a take of this item.</translation>
    </message>
    <message>
        <source>

中斷前錄到的聲音無法存檔。</source>
        <translation>

The sound recorded before the interruption could not be saved.</translation>
    </message>
    <message>
        <source>

這一題沒有存檔。</source>
        <translation>

Nothing was saved for this item.</translation>
    </message>
    <message>
        <source>無法播放：找不到播放裝置。
請確認喇叭或耳機已接上，並在系統的音效設定中選為輸出裝置。</source>
        <translation>Cannot play: no playback device found.
Check that speakers or headphones are connected and selected as the output device in the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>無法播放：播放裝置無法開啟。
請檢查喇叭或耳機，以及系統的音效設定。</source>
        <translation>Cannot play: the playback device could not be opened.
Check the speakers or headphones and the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>無法播放：播放裝置在播放途中停止。
請檢查喇叭或耳機，以及系統的音效設定。</source>
        <translation>Cannot play: the playback device stopped during playback.
Check the speakers or headphones and the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>無法播放：播放時發生錯誤。
請檢查喇叭或耳機，以及系統的音效設定。</source>
        <translation>Cannot play: an error occurred during playback.
Check the speakers or headphones and the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>之後可以再按一次聽聽看。錄音檔不受影響。</source>
        <translation> You can press Play back again afterwards. The recording file is not affected.</translation>
    </message>
    <message>
        <source>系統預設</source>
        <translation>System default</translation>
    </message>
    <message>
        <source>系統預設（目前為 %1）</source>
        <translation>System default (currently %1)</translation>
    </message>
    <message>
        <source>%1（%2） [%3]</source>
        <translation>%1 (%2) [%3]</translation>
    </message>
    <message>
        <source>（系統預設）</source>
        <translation> (system default)</translation>
    </message>
    <message>
        <source>另一個視窗正在錄音或播放，請稍後再試。</source>
        <translation>Another window is recording or playing; try again later.</translation>
    </message>
    <message>
        <source>良好：音量與背景噪音都合適，可以開始施測。</source>
        <translation>Good: the level and the background noise are both fine; you can start the test.</translation>
    </message>
    <message>
        <source>太小聲：請把麥克風靠近說話者，或在系統的音效設定中調高輸入音量；若完全沒有聲音，請確認選的是正確的麥克風。</source>
        <translation>Too quiet: move the microphone closer to the speaker, or raise the input volume in the system&apos;s sound settings; if there is no sound at all, check that the right microphone is selected.</translation>
    </message>
    <message>
        <source>太大聲（有破音）：請把麥克風移遠一點，或在系統的音效設定中調低輸入音量。</source>
        <translation>Too loud (clipping): move the microphone a little farther away, or lower the input volume in the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>背景噪音太大：請關掉風扇、冷氣等噪音來源或換到安靜的房間，並把麥克風靠近說話者。</source>
        <translation>Too much background noise: turn off noise sources such as fans and air conditioning or move to a quiet room, and move the microphone closer to the speaker.</translation>
    </message>
    <message>
        <source>無聲</source>
        <translation>Silent</translation>
    </message>
    <message>
        <source>背景噪音：%1
峰值：%2
破音：%3
結果：%4</source>
        <translation>Background noise: %1
Peak: %2
Clipping: %3
Result: %4</translation>
    </message>
    <message>
        <source>有（%1% 的樣本）</source>
        <translation>Yes (%1% of samples)</translation>
    </message>
    <message>
        <source>無</source>
        <translation>None</translation>
    </message>
    <message>
        <source>選定的錄音裝置「%1」找不到。</source>
        <translation>The selected recording device &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>選定的播放裝置「%1」找不到。</source>
        <translation>The selected playback device &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>請接上裝置後重新選擇，或這次改用系統預設的裝置。在選好之前不會錄音。</source>
        <translation>Connect the device and choose it again, or use the system default device this time. Nothing will be recorded until a device is chosen.</translation>
    </message>
    <message>
        <source>檢視與評分視窗正在播放錄音，請等它播完或停止後再按聽聽看。</source>
        <translation>The Review and score window is playing a recording; wait until it finishes or stop it, then press Play back.</translation>
    </message>
    <message>
        <source>錄音已完成，但無法存入「%1」。
要再試一次存檔嗎？</source>
        <translation>The recording is finished, but it could not be saved to &quot;%1&quot;.
Try saving again?</translation>
    </message>
    <message>
        <source>錄音已完成，但無法存入「%1」：%2
要再試一次、另存到其他資料夾，還是取消？取消時錄音會另存到使用者資料夾，不會遺失。</source>
        <translation>The recording is finished, but it could not be saved to &quot;%1&quot;: %2
Try again, save to another folder, or cancel? If you cancel, the recording is saved in your user folder instead and is not lost.</translation>
    </message>
    <message>
        <source>錄音沒有存進測驗資料夾，已另存為「%1」。請把它搬回錄音資料夾。</source>
        <translation>The recording was not saved in the test folder; it was saved as &quot;%1&quot; instead. Move it back into the recording folder.</translation>
    </message>
    <message>
        <source>磁碟空間不足：「%1」只剩 %2 MB，這段錄音需要 %3 MB。未錄音，請先清出空間。</source>
        <translation>Not enough disk space: &quot;%1&quot; has only %2 MB left, and this recording needs %3 MB. Nothing was recorded; free some space first.</translation>
    </message>
    <message>
        <source>錄音也無法另存：%1</source>
        <translation>The recording could not be saved elsewhere either: %1</translation>
    </message>
    <message>
        <source>有 %1 筆評分無法寫入「%2」，也無法另存到其他位置，已遺失。</source>
        <translation>%1 scores could not be written to &quot;%2&quot; or saved anywhere else; they are lost.</translation>
    </message>
    <message>
        <source>有 %1 筆評分尚未存入「%2」。關閉時會把它們另存一份在同一個資料夾，若無法寫入則存到「%3」，並告訴您存在哪裡。仍要關閉嗎？</source>
        <translation>%1 scores have not been saved to &quot;%2&quot; yet. On closing, they will be saved as a separate copy in the same folder, or to &quot;%3&quot; if that cannot be written, and you will be told where. Close anyway?</translation>
    </message>
    <message>
        <source>錄音已存入「%1」，但無法寫入錄音紀錄「%2」。</source>
        <translation>The recording was saved to &quot;%1&quot;, but the journal &quot;%2&quot; could not be written.</translation>
    </message>
    <message>
        <source>是 UTF-16 文字</source>
        <translation>is UTF-16 text</translation>
    </message>
    <message>
        <source>欄位以 Tab 分隔</source>
        <translation>has tab-separated columns</translation>
    </message>
    <message>
        <source>欄位以「%1」分隔</source>
        <translation>has columns separated by &quot;%1&quot;</translation>
    </message>
    <message>
        <source>沒有標題列</source>
        <translation>has no header row</translation>
    </message>
    <message>
        <source>標題列中「%1」欄出現不只一次</source>
        <translation>has column &quot;%1&quot; more than once in its header row</translation>
    </message>
    <message>
        <source>不是本程式的錄音紀錄格式</source>
        <translation>is not in this program&apos;s journal format</translation>
    </message>
    <message>
        <source>錄音已儲存。錄音紀錄「%1」%2，無法直接加上新的一列，已轉成本程式的格式（UTF-8、逗號分隔）並加上這次的紀錄，原有各列都保留。
原本的檔案另存為「%3」。</source>
        <translation>The recording was saved. The journal &quot;%1&quot; %2, so a new row could not simply be appended; it was converted to this program&apos;s format (UTF-8, comma-separated) with this take added, and all existing rows were kept.
The original file was saved as &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>錄音已存入「%1」，但可能尚未完全寫入磁碟。
若電腦此時斷電或當機，這段錄音可能遺失。</source>
        <translation>The recording was saved to &quot;%1&quot;, but it may not be fully written to disk yet.
If the computer loses power or crashes now, this recording may be lost.</translation>
    </message>
    <message>
        <source>錄音時有部分聲音遺失，建議重錄此題。</source>
        <translation>Some sound was lost during the recording; recording this item again is recommended.</translation>
    </message>
    <message>
        <source>錄音可能無聲：可能是麥克風收不到聲音，也可能受試者在開始錄音前已作答。此題不計命名潛伏期，請檢查後重錄。</source>
        <translation>The recording may be silent: the microphone may not have picked up any sound, or the participant may have answered before recording began. No naming latency is counted for this item; check it and record it again.</translation>
    </message>
    <message>
        <source>錄音音量過大，可能失真，請調低音量後重錄。</source>
        <translation>The recording is too loud and may be distorted; lower the volume and record it again.</translation>
    </message>
    <message>
        <source>錄音開始時已有語音：受試者可能在開始錄音前已作答，答案開頭被截掉。此題不計命名潛伏期。</source>
        <translation>Speech at the start of the recording: the participant may have answered before recording began, so the start of the answer is cut off. No naming latency is counted for this item.</translation>
    </message>
    <message>
        <source>自動進行中：按 F8 在這題錄完後暫停。</source>
        <translation>Running automatically: press F8 to pause after this item is recorded.</translation>
    </message>
    <message>
        <source>已暫停：按 F8 繼續；可按錄音鍵重錄此題。</source>
        <translation>Paused: press F8 to continue; you can press the record key to record this item again.</translation>
    </message>
    <message>
        <source>自動進行已完成：全部題目都已錄音。</source>
        <translation>Automatic run finished: all items have been recorded.</translation>
    </message>
    <message>
        <source>已暫停：這題沒有存好錄音，請處理後按 F8 繼續。</source>
        <translation>Paused: the recording of this item was not saved; deal with it, then press F8 to continue.</translation>
    </message>
    <message>
        <source>尚未錄音，沒有可播放的錄音。</source>
        <translation>Nothing recorded yet; there is no recording to play.</translation>
    </message>
    <message>
        <source>無法讀取錄音檔「%1」。</source>
        <translation>Could not read recording file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>第 %1 題的圖片「%2」無法顯示：%3
請檢查圖檔後再回到這一題。</source>
        <translation>The picture &quot;%2&quot; of item %1 cannot be shown: %3
Check the picture file, then come back to this item.</translation>
    </message>
    <message>
        <source>請先按[下一題]看圖，再按[V]錄音，之後可按[聽聽看]。</source>
        <translation>First press [Next] to see the picture, then press [V] to record; after that you can press [Play back].</translation>
    </message>
    <message>
        <source>錄音秒數:</source>
        <translation>Seconds:</translation>
    </message>
    <message>
        <source>錄音秒數</source>
        <translation>Recording time (s)</translation>
    </message>
    <message>
        <source>下一題</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>上一題</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>聽聽看</source>
        <translation>Play back</translation>
    </message>
    <message>
        <source>設定資料檔(csv)</source>
        <translation>Choose stimulus list (csv)</translation>
    </message>
    <message>
        <source>順序設定</source>
        <translation>Item order</translation>
    </message>
    <message>
        <source>受試者…</source>
        <translation>Participant…</translation>
    </message>
    <message>
        <source>檢查資料檔</source>
        <translation>Check stimulus list</translation>
    </message>
    <message>
        <source>檢視與評分…</source>
        <translation>Review and score…</translation>
    </message>
    <message>
        <source>錄音裝置…</source>
        <translation>Audio devices…</translation>
    </message>
    <message>
        <source>隱藏目標詞</source>
        <translation>Hide target word</translation>
    </message>
    <message>
        <source>保持圖片比例</source>
        <translation>Keep picture proportions</translation>
    </message>
    <message>
        <source>圖片出現即錄音</source>
        <translation>Record when the picture appears</translation>
    </message>
    <message>
        <source>自動進行</source>
        <translation>Run automatically</translation>
    </message>
    <message>
        <source>使用說明</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>版權</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>語言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>下次啟動時改用%1。</source>
        <translation>%1 will be used the next time the program starts.</translation>
    </message>
    <message>
        <source>受試者：%1</source>
        <translation>Participant: %1</translation>
    </message>
    <message>
        <source>&#x3000;場次：%1</source>
        <translation>  Session: %1</translation>
    </message>
    <message>
        <source>準備中</source>
        <translation>Preparing</translation>
    </message>
    <message>
        <source>存檔中</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source>錄音中
%1</source>
        <translation>Recording
%1</translation>
    </message>
    <message>
        <source>播放中
%1</source>
        <translation>Playing
%1</translation>
    </message>
    <message>
        <source>無法載入資料檔 %1，題目清單維持不變。

%2</source>
        <translation>Could not load stimulus list %1; the item list is unchanged.

%2</translation>
    </message>
    <message>
        <source>資料檔為 </source>
        <translation>Stimulus list: </translation>
    </message>
    <message>
        <source>資料檔 %1 有 %2 題的文字或圖檔名稱變成「??」（題號 %3），可能是存檔時遺失了中文字。
請在試算表中另存為「CSV UTF-8」後重新載入。</source>
        <translation>In stimulus list %1, the text or picture name of %2 item(s) has turned into &quot;??&quot; (item number %3); Chinese characters were probably lost when the file was saved.
In the spreadsheet program, save it as &quot;CSV UTF-8&quot; and load it again.</translation>
    </message>
    <message>
        <source>題項順序?</source>
        <translation>Item order?</translation>
    </message>
    <message>
        <source>題項順序是否要改為隨機順序?</source>
        <translation>Change the item order to random?</translation>
    </message>
    <message>
        <source>受試者</source>
        <translation>Participant</translation>
    </message>
    <message>
        <source>測驗進行中。更換受試者後會回到開頭的說明，從第一題重新開始（題目清單不變）。
要更換受試者嗎？</source>
        <translation>A test is in progress. After you change the participant, the program returns to the opening instructions and starts again from the first item (the item list stays the same).
Change the participant?</translation>
    </message>
    <message>
        <source>注意事項</source>
        <translation>Important notes</translation>
    </message>
    <message>
        <source>1.文字刺激檔預設為lomira.csv，可用Setup manu第1項改為其他檔案， 但格式須和lomira.csv一致(如utf-8、檔頭等)。
 2.預設音檔存檔是w_數字.wav，存於picrecwav目錄中。
 3.題項呈現順序可用Setup manu第2項改隨機呈現。
 4.錄音時若該題需較久時間，需改錄音時間，預設為2秒、22kHz</source>
        <translation>1. The stimulus list is lomira.csv by default; you can choose another file with item 1 of the Setup menu, but it must have the same format as lomira.csv (e.g. UTF-8, header row).
 2. By default, recordings are saved as w_&lt;number&gt;.wav in the picrecwav folder.
 3. With item 2 of the Setup menu, the items can be presented in random order.
 4. If an item needs more time, change the recording time; the default is 2 seconds, 22 kHz</translation>
    </message>
    <message>
        <source>開發</source>
        <translation>Development</translation>
    </message>
    <message>
        <source>
未錄音。</source>
        <translation>
Nothing was recorded.</translation>
    </message>
    <message>
        <source>存檔失敗</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>另存錄音</source>
        <translation>Save recording as</translation>
    </message>
    <message>
        <source>測試完畢，請檢視錄音音檔!</source>
        <translation>The test is finished. Please review the recordings!</translation>
    </message>
    <message>
        <source>
請重新輸入。</source>
        <translation>
Please enter it again.</translation>
    </message>
    <message>
        <source>受試者代號</source>
        <translation>Participant code</translation>
    </message>
    <message>
        <source>場次</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>受試者代號:</source>
        <translation>Participant code:</translation>
    </message>
    <message>
        <source>場次（可留空）:</source>
        <translation>Session (optional):</translation>
    </message>
    <message>
        <source>錄音存於 picrecwav/受試者代號/場次/；兩者都留空則存於 picrecwav/。</source>
        <translation>Recordings are saved in picrecwav/&lt;participant code&gt;/&lt;session&gt;/; if both are left empty, in picrecwav/.</translation>
    </message>
    <message>
        <source>測驗資料夾</source>
        <translation>Test folder</translation>
    </message>
    <message>
        <source>選擇測驗資料夾</source>
        <translation>Choose test folder</translation>
    </message>
    <message>
        <source>資料夾 %1 是空的，沒有程式需要的檔案：
%2

請重新選擇資料夾，或放入示範檔案試用程式。</source>
        <translation>Folder %1 is empty; it has none of the files the program needs:
%2

Choose another folder, or add the demo files to try out the program.</translation>
    </message>
    <message>
        <source>資料夾 %1 缺少程式需要的資料夾：
%2

要建立存放錄音的資料夾 %2，或重新選擇資料夾？</source>
        <translation>Folder %1 lacks a folder the program needs:
%2

Create the recording folder %2, or choose another folder?</translation>
    </message>
    <message>
        <source>資料夾 %1 缺少程式需要的檔案：
%2

請重新選擇資料夾。</source>
        <translation>Folder %1 lacks files the program needs:
%2

Please choose another folder.</translation>
    </message>
    <message>
        <source>無法放入示範檔案：
%1</source>
        <translation>Could not add the demo files:
%1</translation>
    </message>
    <message>
        <source>無法建立 %1：
%2</source>
        <translation>Could not create %1:
%2</translation>
    </message>
    <message>
        <source>程式無法啟動：
%1</source>
        <translation>The program could not start:
%1</translation>
    </message>
    <message>
        <source>播放裝置</source>
        <translation>Playback device</translation>
    </message>
    <message>
        <source>輸入音量</source>
        <translation>Input level</translation>
    </message>
    <message>
        <source>錄音裝置：</source>
        <translation>Recording device:</translation>
    </message>
    <message>
        <source>輸入音量：</source>
        <translation>Input level:</translation>
    </message>
    <message>
        <source>播放裝置：</source>
        <translation>Playback device:</translation>
    </message>
    <message>
        <source>聲音檢查</source>
        <translation>Sound check</translation>
    </message>
    <message>
        <source>請按「聲音檢查」，用平常的音量說幾句話（%1 秒）。</source>
        <translation>Press &quot;Sound check&quot; and say a few sentences at your normal volume (%1 s).</translation>
    </message>
    <message>
        <source>聲音檢查中，請用平常的音量說話…</source>
        <translation>Sound check running; please speak at your normal volume…</translation>
    </message>
    <message>
        <source>播放測試音</source>
        <translation>Play test tone</translation>
    </message>
    <message>
        <source>正在列出裝置…</source>
        <translation>Listing devices…</translation>
    </message>
    <message>
        <source>再試一次</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>另存到其他檔案…</source>
        <translation>Save to another file…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>重新選擇</source>
        <translation>Choose again</translation>
    </message>
    <message>
        <source>放入示範檔案</source>
        <translation>Add demo files</translation>
    </message>
    <message>
        <source>建立 picrecwav</source>
        <translation>Create picrecwav</translation>
    </message>
    <message>
        <source>選擇裝置…</source>
        <translation>Choose device…</translation>
    </message>
    <message>
        <source>這次用系統預設</source>
        <translation>Use system default this time</translation>
    </message>
    <message>
        <source>參與者與場次</source>
        <translation>Participant and session</translation>
    </message>
    <message>
        <source>（選擇參與者與場次）</source>
        <translation>(Choose participant and session)</translation>
    </message>
    <message>
        <source>第二評分者</source>
        <translation>Second examiner</translation>
    </message>
    <message>
        <source>評分者：</source>
        <translation>Examiner:</translation>
    </message>
    <message>
        <source>評分者</source>
        <translation>Examiner</translation>
    </message>
    <message>
        <source>寫出 TextGrid</source>
        <translation>Write TextGrids</translation>
    </message>
    <message>
        <source>第二評分者不寫出 TextGrid。</source>
        <translation>No TextGrids are written for the second examiner.</translation>
    </message>
    <message>
        <source>播放全部（空白鍵）</source>
        <translation>Play all (Space)</translation>
    </message>
    <message>
        <source>從起點播放到語音結束（Shift+空白鍵）</source>
        <translation>Play from onset to end of speech (Shift+Space)</translation>
    </message>
    <message>
        <source>評分後跳到下一個未評分</source>
        <translation>After scoring, go to the next unscored take</translation>
    </message>
    <message>
        <source>回答：</source>
        <translation>Answer:</translation>
    </message>
    <message>
        <source>回答</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>備註：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>備註</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>評分未儲存</source>
        <translation>Scores not saved</translation>
    </message>
    <message>
        <source>評分寫入中</source>
        <translation>Writing scores</translation>
    </message>
    <message>
        <source>按鍵：數字鍵評分，Delete 清除評分，空白鍵播放（Shift+空白鍵從起點播放到語音結束），←/→ 移動起點 1 ms（加 Shift 為 10 ms），R 起點回到自動偵測，Ctrl+Z 復原，+/− 或 Ctrl+滾輪 縮放，Enter 到下一個未評分的錄音，F5 重新讀取，Esc 離開備註與評分者欄；沒有自動起點的錄音請在圖上點一下設定起點。</source>
        <translation>Keys: number keys score, Delete clears the score, Space plays (Shift+Space plays from onset to end of speech), ←/→ move the onset by 1 ms (10 ms with Shift), R resets the onset to automatic detection, Ctrl+Z undoes, +/− or Ctrl+wheel zooms, Enter goes to the next unscored take, F5 reloads, Esc leaves the note and examiner fields; for a take without an automatic onset, click on the display to set the onset.</translation>
    </message>
    <message>
        <source>檢視與評分（第二評分者）：%1</source>
        <translation>Review and score (second examiner): %1</translation>
    </message>
    <message>
        <source>檢視與評分：%1</source>
        <translation>Review and score: %1</translation>
    </message>
    <message>
        <source>%1&#x3000;已評分 %2/%3</source>
        <translation>%1  Scored %2/%3</translation>
    </message>
    <message>
        <source>已評分 %1/%2&#x3000;全部評分完成</source>
        <translation>Scored %1/%2  All takes scored</translation>
    </message>
    <message>
        <source>已評分 %1/%2</source>
        <translation>Scored %1/%2</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>檔案不見</source>
        <translation>File missing</translation>
    </message>
    <message>
        <source>評分後重錄</source>
        <translation>Recorded again after scoring</translation>
    </message>
    <message>
        <source>未評分</source>
        <translation>Unscored</translation>
    </message>
    <message>
        <source>重錄</source>
        <translation>Recorded again</translation>
    </message>
    <message>
        <source>開頭有語音</source>
        <translation>Speech at start</translation>
    </message>
    <message>
        <source>%1. 題號 %2&#x3000;%3&#x3000;［%4］&#x3000;起點 %5%6%7</source>
        <translation>%1. Item %2  %3  [%4]  Onset %5%6%7</translation>
    </message>
    <message>
        <source>&#x3000;⚑ </source>
        <translation>  ⚑ </translation>
    </message>
    <message>
        <source>&#x3000;（未儲存）</source>
        <translation>  (not saved)</translation>
    </message>
    <message>
        <source>（評分後重錄）</source>
        <translation>(recorded again after scoring)</translation>
    </message>
    <message>
        <source>題號 %1&#x3000;%2
評分：%3
起點：%4（%5）
命名潛伏期：%6
反應長度：%7
評分者：%8</source>
        <translation>Item %1  %2
Score: %3
Onset: %4 (%5)
Naming latency: %6
Response duration: %7
Examiner: %8</translation>
    </message>
    <message>
        <source>已確認</source>
        <translation>confirmed</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>automatic</translation>
    </message>
    <message>
        <source>
檔案不見：%1（不能評分或設定起點）</source>
        <translation>
File missing: %1 (cannot be scored or given an onset)</translation>
    </message>
    <message>
        <source>找不到圖片
%1</source>
        <translation>Picture not found
%1</translation>
    </message>
    <message>
        <source>頂端 %1 dBFS</source>
        <translation>Top %1 dBFS</translation>
    </message>
    <message>
        <source>%1 至 %2 dB</source>
        <translation>%1 to %2 dB</translation>
    </message>
    <message>
        <source>無法繪製聲譜圖：%1</source>
        <translation>Could not draw the spectrogram: %1</translation>
    </message>
    <message>
        <source>讀取中…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>重新讀取中…</source>
        <translation>Reloading…</translation>
    </message>
    <message>
        <source>%1 個錄音</source>
        <translation>%1 recordings</translation>
    </message>
    <message>
        <source>%1 個錄音。找不到圖片：測驗資料夾裡沒有 pic/ 資料夾。</source>
        <translation>%1 recordings. Pictures not found: the test folder has no pic/ folder.</translation>
    </message>
    <message>
        <source>無法讀取：%1</source>
        <translation>Could not read: %1</translation>
    </message>
    <message>
        <source>無法讀取錄音：%1</source>
        <translation>Could not read the recordings: %1</translation>
    </message>
    <message>
        <source>無法重新讀取錄音：%1</source>
        <translation>Could not reload the recordings: %1</translation>
    </message>
    <message>
        <source>這個資料夾裡是參與者的資料夾：請在左上方選擇參與者與場次。</source>
        <translation>This folder contains participant folders: choose a participant and session at the top left.</translation>
    </message>
    <message>
        <source>評分尚未寫入完成，請稍候再換資料夾。</source>
        <translation>Scores are still being written; please wait a moment before changing folders.</translation>
    </message>
    <message>
        <source>錄音有變更（題號 %1），已顯示目前的錄音。</source>
        <translation>A recording has changed (item %1); the current recording is now shown.</translation>
    </message>
    <message>
        <source>已重新讀取，沒有變更。</source>
        <translation>Reloaded; nothing has changed.</translation>
    </message>
    <message>
        <source>請在「評分者」填入您的姓名：之後的評分會記下是誰評的（之前的評分沒有姓名）。</source>
        <translation>Please enter your name under &quot;Examiner&quot;: scores from now on will record who gave them (earlier scores have no name).</translation>
    </message>
    <message>
        <source>唯讀，評分不會寫入：%1</source>
        <translation>Read-only; scores will not be written: %1</translation>
    </message>
    <message>
        <source>這個錄音剛在磁碟上變更（重錄或刪除），請等畫面顯示目前的錄音後再評分。</source>
        <translation>This recording has just changed on disk (recorded again or deleted); wait until the current recording is shown before scoring.</translation>
    </message>
    <message>
        <source>這個錄音的檔案不見了，不能評分或設定起點。</source>
        <translation>The file of this recording is missing; it cannot be scored or given an onset.</translation>
    </message>
    <message>
        <source>這個錄音沒有自動起點：請在圖上點一下設定起點，之後才能用方向鍵微調。</source>
        <translation>This recording has no automatic onset: click on the display to set the onset; after that you can fine-tune it with the arrow keys.</translation>
    </message>
    <message>
        <source>無法播放：%1</source>
        <translation>Could not play: %1</translation>
    </message>
    <message>
        <source>播放已停止：主視窗開始錄音。</source>
        <translation>Playback stopped: the main window started recording.</translation>
    </message>
    <message>
        <source>主視窗正在錄音，錄完才能播放。</source>
        <translation>The main window is recording; you can play once the recording has finished.</translation>
    </message>
    <message>
        <source>主視窗正在播放（聽聽看），播完才能播放。</source>
        <translation>The main window is playing (Play back); you can play once it has finished.</translation>
    </message>
    <message>
        <source>正在設定錄音裝置，關閉設定後才能播放。</source>
        <translation>The audio devices are being set up; close that dialog before playing.</translation>
    </message>
    <message>
        <source>寫出 TextGrid 中…</source>
        <translation>Writing TextGrids…</translation>
    </message>
    <message>
        <source>無法寫出 TextGrid：%1</source>
        <translation>Could not write TextGrid: %1</translation>
    </message>
    <message>
        <source>已寫出 %1 個 TextGrid</source>
        <translation>%1 TextGrids written</translation>
    </message>
    <message>
        <source>已寫出 %1 個 TextGrid，%2 個無法寫出：%3</source>
        <translation>%1 TextGrids written; %2 could not be written: %3</translation>
    </message>
    <message>
        <source>唯讀：%1</source>
        <translation>Read-only: %1</translation>
    </message>
    <message>
        <source>%1 筆評分未儲存。無法寫入「%2」：%3</source>
        <translation>%1 scores not saved. Could not write &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>%1 筆評分只另存到其他檔案，%2 尚未更新。</source>
        <translation>%1 scores were only saved to another file; %2 has not been updated.</translation>
    </message>
    <message>
        <source>評分未儲存：%1</source>
        <translation>Scores not saved: %1</translation>
    </message>
    <message>
        <source>評分無法寫入「%1」：
%2

有 %3 筆評分尚未儲存。要再試一次，或把評分另存到其他檔案？</source>
        <translation>Scores could not be written to &quot;%1&quot;:
%2

%3 scores are not saved yet. Try again, or save the scores to another file?</translation>
    </message>
    <message>
        <source>再試一次寫入評分…</source>
        <translation>Trying again to write scores…</translation>
    </message>
    <message>
        <source>評分另存中…</source>
        <translation>Saving scores to another file…</translation>
    </message>
    <message>
        <source>無法另存評分：%1</source>
        <translation>Could not save the scores to another file: %1</translation>
    </message>
    <message>
        <source>評分已另存到「%1」。</source>
        <translation>Scores saved to &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>等待評分寫入完成…</source>
        <translation>Waiting for scores to finish writing…</translation>
    </message>
    <message>
        <source>評分仍在寫入「%1」，已等候 %2 秒。仍要關閉嗎？關閉時會等寫入結束；若寫入失敗，評分會另存一份在同一個資料夾，若無法寫入則存到「%3」。</source>
        <translation>Scores are still being written to &quot;%1&quot; (waited %2 s). Close anyway? Closing waits until writing ends; if writing fails, a copy of the scores is saved in the same folder, or in &quot;%3&quot; if that cannot be written.</translation>
    </message>
    <message>
        <source>另存未儲存的評分中…</source>
        <translation>Saving unsaved scores to another file…</translation>
    </message>
    <message>
        <source>此程式為%1 %2 %3教授開發，
 敬請指教，%4</source>
        <translation>This program was developed by Prof. %3 (%1, %2).
 Comments are welcome: %4</translation>
    </message>
    <message>
        <source>有 %1 筆評分無法寫入「%2」，已另存到「%3」。請在能寫入時把其中的評分併回 %4。</source>
        <translation>%1 scores could not be written to &quot;%2&quot;; they were saved to &quot;%3&quot; instead. When writing is possible again, merge those scores back into %4.</translation>
    </message>
</context>
<context>
    <name>Workbook</name>
    <message>
        <source>受試者</source>
        <translation>Participant</translation>
    </message>
    <message>
        <source>題目</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>&amp;R第 &amp;P 頁</source>
        <translation>&amp;RPage &amp;P</translation>
    </message>
    <message>
        <source>無場次</source>
        <translation>No session</translation>
    </message>
    <message>
        <source>場次 </source>
        <translation>Session </translation>
    </message>
    <message>
        <source>（</source>
        <translation> (</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>）</source>
        <translation>)</translation>
    </message>
    <message>
        <source>圖表標籤</source>
        <translation>Chart label</translation>
    </message>
    <message>
        <source>欄位名稱與匯出的 CSV 相同（英文），供 R 與 pandas 直接讀取；各欄的意義見使用說明。</source>
        <translation>Column names are the same as in the exported CSV (English), so R and pandas can read them directly; see the Instructions for what each column means.</translation>
    </message>
    <message>
        <source>開始錄音時已在作答（speech_at_start）或無聲（silent）的錄音沒有可信的命名潛伏期，不計入潛伏期，另列其數目。</source>
        <translation>Recordings in which the participant was already answering when recording started (speech_at_start) or that are silent (silent) have no reliable naming latency; they are left out of the latency and counted separately.</translation>
    </message>
    <message>
        <source>施測地點</source>
        <translation>Test site</translation>
    </message>
    <message>
        <source>場次</source>
        <translation>Session</translation>
    </message>
    <message>
        <source>作答數</source>
        <translation>Responses</translation>
    </message>
    <message>
        <source>已評分</source>
        <translation>Scored</translation>
    </message>
    <message>
        <source>「%1」次數</source>
        <translation>&quot;%1&quot; count</translation>
    </message>
    <message>
        <source>答對數</source>
        <translation>Correct</translation>
    </message>
    <message>
        <source>正確率</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>計入潛伏期的作答數</source>
        <translation>Responses counted for latency</translation>
    </message>
    <message>
        <source>因旗標未計入潛伏期的作答數</source>
        <translation>Responses left out of latency due to flags</translation>
    </message>
    <message>
        <source>平均命名潛伏期（毫秒）</source>
        <translation>Mean naming latency (ms)</translation>
    </message>
    <message>
        <source>命名潛伏期標準差（毫秒）</source>
        <translation>Naming latency SD (ms)</translation>
    </message>
    <message>
        <source>命名潛伏期中位數（毫秒）</source>
        <translation>Median naming latency (ms)</translation>
    </message>
    <message>
        <source>同代號的其他施測地點</source>
        <translation>Other test sites with the same code</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>正確率 = 答對的作答 ÷ 已評分的作答；命名潛伏期（毫秒）只計答對的作答，從圖片出現到說出答案的起始點。</source>
        <translation>Accuracy = correct responses ÷ scored responses; naming latency (ms) counts correct responses only, from the appearance of the picture to the onset of the answer.</translation>
    </message>
    <message>
        <source>受試者代號「%1」出現在多個施測地點（%2），分開列出，未合併；圖表標籤附上施測地點。</source>
        <translation>Participant code &quot;%1&quot; appears at more than one test site (%2); they are listed separately, not merged, and the chart labels include the test site.</translation>
    </message>
    <message>
        <source>各受試者的平均命名潛伏期（答對的作答）</source>
        <translation>Mean naming latency per participant (correct responses)</translation>
    </message>
    <message>
        <source>題號</source>
        <translation>Item number</translation>
    </message>
    <message>
        <source>記下的回答數</source>
        <translation>Answers noted</translation>
    </message>
    <message>
        <source>命名一致性</source>
        <translation>Name agreement</translation>
    </message>
    <message>
        <source>H 統計量（位元）</source>
        <translation>H statistic (bits)</translation>
    </message>
    <message>
        <source>最常見的回答</source>
        <translation>Most common answer</translation>
    </message>
    <message>
        <source>命名一致性 = 說出最常見名稱的比例；H = Σ p·log2(1/p)，依所記下的回答計算（0 表示全部一致）。</source>
        <translation>Name agreement = proportion giving the most common name; H = Σ p·log2(1/p), computed from the noted answers (0 means all agree).</translation>
    </message>
    <message>
        <source>各題的正確率</source>
        <translation>Accuracy per item</translation>
    </message>
    <message>
        <source>正確率（%）</source>
        <translation>Accuracy (%)</translation>
    </message>
    <message>
        <source>兩位都評分的作答數</source>
        <translation>Responses scored by both</translation>
    </message>
    <message>
        <source>評分相同的作答數</source>
        <translation>Responses with the same score</translation>
    </message>
    <message>
        <source>一致百分比</source>
        <translation>Percent agreement</translation>
    </message>
    <message>
        <source>兩位都有起始點的作答數</source>
        <translation>Responses with an onset from both</translation>
    </message>
    <message>
        <source>起始點差異中位數（毫秒）</source>
        <translation>Median onset difference (ms)</translation>
    </message>
    <message>
        <source>起始點差異 ≤ 10 毫秒的比例</source>
        <translation>Proportion with onset difference ≤ 10 ms</translation>
    </message>
    <message>
        <source>起始點差異 ≤ 20 毫秒的比例</source>
        <translation>Proportion with onset difference ≤ 20 ms</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>沒有兩位評分者都評過分的作答（第二評分者的評分在 %1）。</source>
        <translation>No response was scored by both examiners (the second examiner&apos;s scores are in %1).</translation>
    </message>
    <message>
        <source>kappa 空白：兩位評分者對每個作答都給了同一個標籤，機率一致性為 1，kappa 無定義。</source>
        <translation>kappa is blank: the two examiners gave one and the same label to every response, so chance agreement is 1 and kappa is undefined.</translation>
    </message>
    <message>
        <source>起始點差異以兩位評分者各自採用的起始點（校正過的，或聲控鍵的）計算。</source>
        <translation>Onset differences are computed from the onset each examiner used (the corrected one, or the voice key&apos;s).</translation>
    </message>
    <message>
        <source>各受試者的評分者一致性（Cohen&apos;s kappa）</source>
        <translation>Inter-rater agreement per participant (Cohen&apos;s kappa)</translation>
    </message>
    <message>
        <source>Cohen&apos;s kappa（1 為完全一致，無單位）</source>
        <translation>Cohen&apos;s kappa (1 = perfect agreement, no unit)</translation>
    </message>
    <message>
        <source>作答</source>
        <comment>the sheet&apos;s name</comment>
        <translation>Responses</translation>
    </message>
    <message>
        <source>受試者</source>
        <comment>the sheet&apos;s name</comment>
        <translation>Participants</translation>
    </message>
    <message>
        <source>題目</source>
        <comment>the sheet&apos;s name</comment>
        <translation>Items</translation>
    </message>
    <message>
        <source>評分者一致性</source>
        <comment>the sheet&apos;s name</comment>
        <translation>Inter-rater agreement</translation>
    </message>
</context>
</TS>
